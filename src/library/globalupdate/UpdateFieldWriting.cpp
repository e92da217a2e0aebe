/*
 * Turns typed text into column values and sets them on the record in the order of the list. For
 * articles suitTva then keeps two places in step: the account in use, such as CompteVente, and the
 * one stored for the VAT code, such as CompteVenteTva2. The record must already be in edit, and
 * saving it is left to the caller.
 */
#include "library/globalupdate/UpdateFieldWriting.h"

#include "core/format/Dates.h"
#include "core/format/Numbers.h"
#include "core/tables/Tables.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"

#include <QDate>

namespace {

QVariant valeurColonne(const ChampMaj& c, const QString& saisie)
{
    if (c.type == 1)
        return saisie == QLatin1String("O");
    if (c.type >= 2 && c.type <= 7)
        return ConvertitNombre(saisie);
    // Blank date text gives null when the format holds an F in either case, and today's date
    // otherwise.
    if (c.type == 8) {
        if (!saisie.trimmed().isEmpty())
            return ValideDate(saisie);
        return c.format.toUpper().contains(QLatin1Char('F')) ? QVariant() : QVariant(QDate::currentDate());
    }
    return saisie;
}

void ecrit(dao::Recordset* rs, const QString& colonne, const QVariant& valeur)
{
    rs->Fields(colonne).SetValue(valeur);
}

// "CompteVenteTva2" for ("Vente", 2); empty for a code that has no
// accounts, which an unset or foreign VAT code would otherwise turn into a
// missing column.
QString compteDuCode(const QString& sens, const QVariant& code)
{
    bool ok = false;
    const int n = code.toString().trimmed().toInt(&ok);
    // Only 0 to 5 name a column: "6", "" and "A" all give an empty name.
    return ok && n >= 0 && n <= 5 ? QStringLiteral("Compte%1Tva%2").arg(sens).arg(n) : QString();
}

// The accounts of the article's own VAT code stay those stored for that code.
void suitTva(dao::Recordset* rs, const QString& colonne, const QString& saisie)
{
    if (!colonne.startsWith(QLatin1String("Co"), Qt::CaseInsensitive))
        return; // neither the code nor an account: most columns
    // A new code 2 copies CompteVenteTva2 into CompteVente and CompteAchatTva2 into CompteAchat.
    if (colonne.compare(QLatin1String("CodeTVA"), Qt::CaseInsensitive) == 0) {
        for (const QString& sens : {QStringLiteral("Vente"), QStringLiteral("Achat")}) {
            const QString source = compteDuCode(sens, saisie);
            if (!source.isEmpty())
                ecrit(rs, QStringLiteral("Compte") + sens, LitValeurChamp(rs, source));
        }
        return;
    }
    const QVariant tva = LitValeurChamp(rs, QStringLiteral("CodeTva"));
    for (const QString& sens : {QStringLiteral("Vente"), QStringLiteral("Achat")}) {
        const QString compte = QStringLiteral("Compte") + sens;
        const QString parCode = compte + QStringLiteral("Tva");
        // With CodeTva 3, text typed for CompteVenteTva3 also goes to CompteVente, while
        // CompteVenteTva1 changes alone. The size test admits one character after the Tva.
        if (colonne.size() == parCode.size() + 1 && colonne.startsWith(parCode, Qt::CaseInsensitive)) {
            const QString duCode = compteDuCode(sens, tva);
            if (!duCode.isEmpty() && duCode.right(1) == colonne.right(1))
                ecrit(rs, compte, saisie);
        } else if (colonne.compare(compte, Qt::CaseInsensitive) == 0) {
            // The other way round: CompteVente typed under code 3 is stored in CompteVenteTva3
            // too.
            const QString duCode = compteDuCode(sens, tva);
            if (!duCode.isEmpty())
                ecrit(rs, duCode, saisie);
        }
    }
}

} // namespace

void writeUpdateFields(dao::Recordset* rs, const QList<ValeurMaj>& valeurs, bool articles)
{
    for (const ValeurMaj& v : valeurs) {
        ecrit(rs, v.champ.colonne, valeurColonne(v.champ, v.saisie));
        if (articles)
            suitTva(rs, v.champ.colonne, v.saisie);
    }
}
