/*
 * Takes one support out of a follow-up, tranche by tranche. Planned consumption is deleted in both
 * modes; what happens to the tranche depends on its actuals. Without `force`, a tranche that has
 * some stays with its forecasts at zero; with `force`, its actuals move to tranche 0, the site,
 * and the tranche goes. Labels come last, because whether one is still used can be told only after
 * the deletions.
 */
#include "jobs/followup/SupportRemoval.h"

#include "jobs/followup/Forecasts.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"

#include <QSet>

namespace followup {

namespace {

// Shared by the queries on one tranche of a follow-up; their values are passed in this order, the
// follow-up and then the tranche.
const QString kSuiviTranche = QStringLiteral("PARAMETERS [pSuivi] Text, [pTranche] Long; ");

bool hasRow(dao::Database& db, const QString& sql, const QVariantList& parameters)
{
    bool found = false;
    dao::ReadRows(db, sql, [&](const dao::RowReader&) { found = true; }, parameters);
    return found;
}

bool hasActuals(dao::Database& db, const QString& suivi, int tranche)
{
    const QVariantList p{suivi, tranche};
    // One row in any of the three tables is enough, and the search stops at the first table that
    // has one.
    for (const char* table : {"SuiviConso", "SuiviConsoHisto", "SuiviMo"})
        if (hasRow(db,
                   kSuiviTranche + QStringLiteral("SELECT TOP 1 Tranche FROM [%1] WHERE CodeSuivi = [pSuivi]"
                                                  " AND Tranche = [pTranche]")
                                       .arg(QLatin1String(table)),
                   p))
            return true;
    return false;
}

void clearForecasts(dao::Database& db, int tranche)
{
    QStringList sets;
    // The column list comes from the same walk that writes the forecasts, so each forecast column
    // written is also reset.
    forEachForecast([&](ForecastKind kind, bool sub, ForecastValue value) {
        sets << forecastField(kind, sub, value) + QStringLiteral(" = 0");
    });
    db.Execute(QStringLiteral("PARAMETERS [pTranche] Long; UPDATE SuiviTranche SET ") + sets.join(QStringLiteral(", "))
                   + QStringLiteral(" WHERE Code = [pTranche]"),
               0, {tranche});
}

// Totals merge into the site's row of the article; the dated history and
// the labour days simply change tranche.
void moveActualsToSite(dao::Database& db, const QString& suivi, int tranche)
{
    // Read in full before anything is changed, since the loop below updates and deletes rows of
    // the same table.
    QList<QPair<QString, double>> totals;
    dao::ReadRows(
        db,
        kSuiviTranche
            + QStringLiteral("SELECT CodeElem, Quantite FROM SuiviConso WHERE CodeSuivi = [pSuivi] AND Tranche = [pTranche]"),
        [&](const dao::RowReader& row) { totals.append({row.Text(0), row.Double(1)}); }, {suivi, tranche});
    for (const auto& [code, quantite] : totals) {
        const QVariantList key{suivi, tranche, code};
        // Tries to add to the site's row first. If the site has 5 of an article and the tranche 3,
        // the site gets 8 and the tranche's row is deleted. If the site has no row, none is
        // affected and the tranche's own row is moved to tranche 0 with its 3.
        db.Execute(QStringLiteral("PARAMETERS [pSuivi] Text, [pQte] Double, [pElem] Text; UPDATE SuiviConso"
                                  " SET Quantite = Quantite + [pQte] WHERE CodeSuivi = [pSuivi] AND Tranche = 0"
                                  " AND CodeElem = [pElem]"),
                   0, {suivi, quantite, code});
        const QString where = QStringLiteral(" WHERE CodeSuivi = [pSuivi] AND Tranche = [pTranche] AND CodeElem = [pElem]");
        const QString parameters = QStringLiteral("PARAMETERS [pSuivi] Text, [pTranche] Long, [pElem] Text; ");
        // Must be tested before another Execute, which would replace the count.
        if (db.RecordsAffected() > 0)
            db.Execute(parameters + QStringLiteral("DELETE FROM SuiviConso") + where, 0, key);
        else
            db.Execute(parameters + QStringLiteral("UPDATE SuiviConso SET Tranche = 0") + where, 0, key);
    }
    for (const char* table : {"SuiviConsoHisto", "SuiviMo"})
        db.Execute(kSuiviTranche
                       + QStringLiteral("UPDATE [%1] SET Tranche = 0 WHERE CodeSuivi = [pSuivi] AND Tranche = [pTranche]")
                             .arg(QLatin1String(table)),
                   0, {suivi, tranche});
}

QList<int> tranchesOf(dao::Database& db, const QString& suivi, const QString& support)
{
    QList<int> codes;
    dao::ReadRows(db,
                  QStringLiteral("PARAMETERS [pSuivi] Text, [pSupport] Text; SELECT Code FROM SuiviTranche"
                                 " WHERE CodeSuivi = [pSuivi] AND CodeSupport = [pSupport] ORDER BY IdNumBuf"),
                  [&](const dao::RowReader& row) { codes.append(row.Int(0)); }, {suivi, support});
    return codes;
}

} // namespace

void removeSupport(dao::Database& db, const QString& suivi, const QString& support, bool force)
{
    // A set, as several tranches may plan the same article and its label needs checking once.
    QSet<QString> articles;
    for (int tranche : tranchesOf(db, suivi, support)) {
        const QVariantList p{suivi, tranche};
        // Under `force` nothing is kept, so the actuals are not even looked up. A kept tranche
        // keeps its Code and IdNumBuf, by which writePlan() finds it when the same document is
        // written again.
        const bool kept = !force && hasActuals(db, suivi, tranche);
        // The articles have to be noted before the delete below, which removes the only rows that
        // tell them.
        dao::ReadRows(
            db,
            kSuiviTranche
                + QStringLiteral("SELECT CodeElem FROM SuiviConsoPrev WHERE CodeSuivi = [pSuivi] AND Tranche = [pTranche]"),
            [&](const dao::RowReader& row) { articles.insert(row.Text(0)); }, p);
        db.Execute(kSuiviTranche
                       + QStringLiteral("DELETE FROM SuiviConsoPrev WHERE CodeSuivi = [pSuivi] AND Tranche = [pTranche]"),
                   0, p);
        // Before the tranche is deleted, so that no actuals are left under a code that has gone.
        if (force)
            moveActualsToSite(db, suivi, tranche);
        if (kept)
            clearForecasts(db, tranche);
        else
            db.Execute(QStringLiteral("PARAMETERS [pTranche] Long; DELETE FROM SuiviTranche WHERE Code = [pTranche]"), 0,
                       {tranche});
    }
    // Only articles this support had planned are candidates; one still planned or consumed
    // elsewhere in the follow-up keeps its label.
    purgeUnusedLabels(db, suivi, QStringList(articles.begin(), articles.end()));
}

void purgeUnusedLabels(dao::Database& db, const QString& suivi, const QStringList& codes)
{
    const QString parameters = QStringLiteral("PARAMETERS [pSuivi] Text, [pElem] Text; ");
    for (const QString& code : codes) {
        // Only unreferenced supplies, whose codes start with "(", have a label to purge here.
        if (!code.startsWith(QLatin1Char('(')))
            continue;
        const QVariantList p{suivi, code};
        bool used = false;
        for (const char* table : {"SuiviConsoPrev", "SuiviConso", "SuiviConsoHisto"})
            used = used
                   || hasRow(db,
                             parameters
                                 + QStringLiteral("SELECT TOP 1 CodeElem FROM [%1] WHERE CodeSuivi = [pSuivi]"
                                                  " AND CodeElem = [pElem]")
                                       .arg(QLatin1String(table)),
                             p);
        if (!used)
            db.Execute(parameters + QStringLiteral("DELETE FROM SuiviConsoLib WHERE CodeSuivi = [pSuivi] AND CodeElem = [pElem]"),
                       0, p);
    }
}

void purgeUnusedLabels(dao::Database& db, const QString& suivi)
{
    // The codes are listed first and purged afterwards, so no row is deleted from the table while
    // it is being read.
    QStringList codes;
    dao::ReadRows(db, QStringLiteral("PARAMETERS [pSuivi] Text; SELECT CodeElem FROM SuiviConsoLib WHERE CodeSuivi = [pSuivi]"),
                  [&](const dao::RowReader& row) { codes.append(row.Text(0)); }, {suivi});
    purgeUnusedLabels(db, suivi, codes);
}

} // namespace followup
