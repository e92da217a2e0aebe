/*
 * Builds the statement that trims the `Journal` table and runs it on the given database.
 */
#include "fax/FaxPurge.h"

#include "platform/dao/Database.h"

QString purgeStatement(const QString& kind, int days, const QDate& today)
{
    if (kind == QLatin1String("ANNUL"))
        return QStringLiteral("Delete from Journal where Resultat='Emission annulée'");
    // The month comes first between the # marks. On 31 March, 30 days give 1 March at midnight,
    // whose own lines stay.
    return QStringLiteral("Delete from Journal where DateHeureEnv < ")
        + today.addDays(-days).toString(QStringLiteral("'#'MM/dd/yyyy'#'"));
}

void purgeJournal(dao::Database& db, const QString& kind, int days, const QDate& today)
{
    db.Execute(purgeStatement(kind, days, today));
}
