/*
 * Builds and shows the key help, cuts texts to a length, and reads and puts back a recordset's
 * index and bookmark.
 */
#include "taxes/payment/WindowHelp.h"

#include "core/messages/AfficheEtat.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/RuntimeError.h"

namespace taxes {

namespace {
const QString kGap = QStringLiteral("     ");
}

QString keyHelpText(bool f4, bool f7, bool f11, const QString& nom, const QString& extra)
{
    QStringList parts;
    // A name already ending in s gets no second one; an empty name leaves only the key label.
    if (f4)
        parts << QStringLiteral("F4 : ")
                + (nom.isEmpty() ? QString()
                                 : QStringLiteral("Liste des ") + nom
                                       + (nom.endsWith(QLatin1Char('s')) ? QString() : QStringLiteral("s")));
    if (f7)
        parts << QStringLiteral("F7 : Accès à la fiche ") + nom;
    if (f11)
        parts << QStringLiteral("F11 : Premier code libre ");
    QString text = parts.join(kGap);
    // The extra text only follows a key: with none shown the result is empty whatever extra holds.
    if (!text.isEmpty())
        text += kGap + extra;
    return text;
}

void AfficheAideTouches(bool f4, bool f7, bool f11, const QString& nom, const QString& extra)
{
    AfficheEtat(keyHelpText(f4, f7, f11, nom, extra));
}

QString TronqueTexte(int longueur, const QString& texte)
{
    // A negative length gives an empty text; QString::left alone would return the whole of it.
    return texte.size() > longueur ? texte.left(qMax(0, longueur)) : texte;
}

void LitPositionTable(dao::Recordset* rs, QString& index, QByteArray& signet)
{
    index.clear();
    signet.clear();
    if (!rs)
        return;
    try {
        index = rs->Index();
        // A failure here drops the index already read too.
        signet = rs->Bookmark();
    } catch (const runtime::RuntimeError&) {
        // No position to keep: both stay empty.
        index.clear();
        signet.clear();
    }
}

void RestaurePositionTable(dao::Recordset* rs, const QString& index, const QByteArray& signet)
{
    if (!rs)
        return;
    try {
        // The index goes back first so that the bookmark has the last word on the current row.
        if (!index.isEmpty())
            rs->SetIndex(index);
        if (!signet.isEmpty())
            rs->SetBookmark(signet);
    } catch (const runtime::RuntimeError&) {
        // The caller goes on from wherever the recordset stands.
    }
}

} // namespace taxes
