/*
 * Decides whether one customer belongs to a mailing. The postcode is compared in memory first, so
 * a customer refused there costs no query. Then a ticked box has its SQL built from a fixed
 * condition on the customer, to which the optional ones are appended, and a single row found is
 * enough.
 */
#include "parties/mailing/CriteresMailing.h"

#include "core/format/Numbers.h"
#include "parties/journals/SelectionJournal.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <QStringList>

namespace mailing {

namespace {

// An empty string tells bornes that this side has no limit.
QString montantSql(const QVariant& valeur)
{
    if (valeur.isNull() || valeur.toString().trimmed().isEmpty())
        return QString();
    return FormateNombreSql(valeur);
}

// " AND (colonne ...)" in the shape the bounds given call for.
QString bornes(const QString& colonne, const QString& de, const QString& a)
{
    // Both ends are included, as with the one-sided forms: "100" and "500" give BETWEEN 100 AND
    // 500, "100" alone gives >= 100.
    if (!de.isEmpty() && !a.isEmpty())
        return QStringLiteral(" AND (%1 BETWEEN %2 AND %3)").arg(colonne, de, a);
    if (!de.isEmpty())
        return QStringLiteral(" AND (%1 >= %2)").arg(colonne, de);
    if (!a.isEmpty())
        return QStringLiteral(" AND (%1 <= %2)").arg(colonne, a);
    return QString();
}

} // namespace

QString RequeteDocuments(const QString& table, const QString& code, const CritereDocuments& critere)
{
    QString sql = QStringLiteral("SELECT Code FROM ") + table + QStringLiteral(" WHERE CodeClient = ")
                  + journals::LitteralCode(code);
    const QString etat = critere.etat.trimmed();
    // Only a state digit makes a condition: "T" (all) and anything else none.
    if (etat.size() == 1 && etat.at(0).isDigit())
        sql += QStringLiteral(" AND (Etat = ") + etat + QLatin1Char(')');
    sql += bornes(QStringLiteral("Date"), journals::LitteralDate(critere.debut), journals::LitteralDate(critere.fin));
    sql += bornes(QStringLiteral("TotalHTNet"), montantSql(critere.minimum), montantSql(critere.maximum));
    return sql;
}

bool CodePostalAccepte(const QString& codesPostaux, const QString& cp)
{
    const QString liste = codesPostaux.trimmed().toUpper();
    if (liste.isEmpty())
        return true;
    const QString code = cp.trimmed().toUpper();
    if (code.isEmpty())
        return false;
    // With "75, 92", the postcode "75011" passes on the first item and "69003" fails on both.
    for (const QString& debut : liste.split(QLatin1Char(','))) {
        // A stray comma gives no beginning that every postcode would meet.
        const QString item = debut.trimmed();
        if (!item.isEmpty() && code.startsWith(item))
            return true;
    }
    return false;
}

bool ClientAccepte(dao::Database& base, const QString& code, const QString& cp, const CriteresMailing& criteres)
{
    if (!CodePostalAccepte(criteres.codesPostaux, cp))
        return false;
    // With no box ticked the postcode alone decides, without a query.
    if (!criteres.devis.coche && !criteres.factures.coche)
        return true;
    const struct {
        const char* table;
        const CritereDocuments& critere;
    } groupes[] = {{"Devis", criteres.devis}, {"Facture", criteres.factures}};
    // Ticked boxes are alternatives: an estimate found accepts the customer without probing the
    // invoices.
    for (const auto& g : groupes) {
        if (!g.critere.coche)
            continue;
        auto rs = base.OpenRecordset(RequeteDocuments(QString::fromLatin1(g.table), code, g.critere),
                                     dao::dbOpenSnapshot);
        if (!rs->Eof())
            return true;
    }
    return false;
}

} // namespace mailing
