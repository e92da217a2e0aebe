/*
 * Tests a recordset for rows, works out the code after the last one, and cuts a text piece by
 * piece at a separator. The helpers keep no state, but they act on what the caller passes: the
 * recordset may be moved and the text is shortened.
 */
#include "fax/FaxRecords.h"

#include "core/messages/AfficheMessage.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"

namespace {

constexpr int kTextField = 10;

bool isEmpty(dao::Recordset& rs) { return rs.Bof() && rs.Eof(); }

// Only the trailing digits count up, padded back to their width: "CLI009" gives "CLI010". "A99"
// would need a third digit, so it gives the message and an empty text.
QString nextTextCode(const QString& code)
{
    int start = code.size();
    while (start > 0 && code.at(start - 1).isDigit())
        --start;
    const QString digits = code.mid(start);
    if (digits.isEmpty())
        return QString();
    const QString next = QString::number(digits.toULongLong() + 1);
    if (next.size() > digits.size()) {
        AfficheMessage(QStringLiteral("i#Impossible de déterminer le premier@code qui suit '") + code
                           + QStringLiteral("'."),
                       QStringLiteral("Premier code disponible"));
        return QString();
    }
    return code.left(start) + next.rightJustified(digits.size(), QLatin1Char('0'));
}

} // namespace

bool TableFaxVide(dao::Recordset& rs, const QString& titre)
{
    if (!isEmpty(rs))
        return false;
    if (!titre.isEmpty())
        AfficheMessage(QStringLiteral("i#La table est vide.@Aucun traitement n'est possible"), titre);
    return true;
}

QVariant PremierCodeLibre(dao::Recordset& rs, const QString& champ, int longueur, const QVariant& code)
{
    const bool text = rs.Fields(champ).Type() == kTextField;
    if (isEmpty(rs))
        return text ? QVariant(QString(longueur - 1, QLatin1Char('0')) + QLatin1Char('1')) : QVariant(1);
    QVariant last = code;
    if (last.isNull()) {
        // Last means last in the recordset's own order, and the caller's position moves there.
        rs.MoveLast();
        last = rs.Fields(champ).Value();
    }
    if (!text) {
        const qlonglong next = last.toLongLong() + 1;
        // With `longueur` 3, 999 leads to 1000, which has four digits and so gives 0.
        return QString::number(next).size() > longueur ? QVariant(0) : QVariant(next);
    }
    return nextTextCode(last.toString());
}

QString ExtraitChamp(QString& texte, const QString& separateur)
{
    const int at = texte.indexOf(separateur);
    // An empty separator is found at 0 and would cut nothing, so a caller looping until the text
    // is empty would never finish. "a;b" cut at ";" returns "a" and leaves "b".
    if (separateur.isEmpty() || at < 0) {
        const QString all = texte;
        texte.clear();
        return all;
    }
    const QString part = texte.left(at);
    texte.remove(0, at + separateur.size());
    return part;
}
