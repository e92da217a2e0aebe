/*
 * Writes the pending entries of a site to the database, and deletes an article from a tranche and
 * those below it. Each operation runs as one body under writeLocked, so that totals, history and
 * stock change together. A stock failure or a refused return leaves the body by throwing
 * StockFailed, which inTransaction turns into false. The pending entries themselves are left alone
 * by the validation and cleared by the deletion once it has succeeded.
 */
#include "jobs/followup/ConsumptionValidation.h"

#include "jobs/followup/ConsumptionStock.h"
#include "jobs/followup/PendingEntries.h"
#include "jobs/followup/SupportRemoval.h"
#include "jobs/followup/TrancheTree.h"

#include "core/tables/WriteLocked.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/dao/RowReader.h"

#include <QDateTime>

#include <functional>

namespace followup {

namespace {

// Thrown when a stock service failed: it reported the failure already.
struct StockFailed {};

// SuiviConso holds one running total per site, tranche and article. The quantity is signed, so a
// return lowers the total: 8 consumed and an entry of -3 leave 5.
void addToTotal(dao::Database& db, const QString& suivi, const PendingEntry& e)
{
    const QVariantList p{suivi, e.tranche, e.code, e.quantite};
    const QString parameters =
        QStringLiteral("PARAMETERS [pSuivi] Text, [pTranche] Long, [pElem] Text, [pQte] Double; ");
    db.Execute(parameters + QStringLiteral("UPDATE SuiviConso SET Quantite = Quantite + [pQte] WHERE CodeSuivi = "
                                           "[pSuivi] AND Tranche = [pTranche] AND CodeElem = [pElem]"),
               0, p);
    // No row updated means the first consumption of this article on this tranche.
    if (db.RecordsAffected() == 0)
        db.Execute(parameters + QStringLiteral("INSERT INTO SuiviConso (CodeSuivi, Tranche, CodeElem, Quantite)"
                                               " VALUES ([pSuivi], [pTranche], [pElem], [pQte])"),
                   0, p);
}

int addInformation(dao::Database& db, const QString& info)
{
    auto rs = db.OpenRecordset(QStringLiteral("SuiviConsoInfo"), dao::dbOpenTable);
    rs->AddNew();
    rs->Fields(QStringLiteral("Info")).SetValue(info.left(50));
    rs->Update();
    // After Update, a DAO recordset does not stand on the row just added. Moving to LastModified
    // is what makes the CodeInfo read below that of the new row.
    rs->SetBookmark(rs->LastModified());
    return rs->Fields(QStringLiteral("CodeInfo")).Value().toInt();
}

void addHistory(dao::Database& db, const QString& suivi, const PendingEntry& e, const QDate& date, int codeInfo)
{
    db.Execute(QStringLiteral("PARAMETERS [pSuivi] Text, [pTranche] Long, [pElem] Text, [pDate] DateTime,"
                              " [pQte] Double, [pPrix] Double, [pFg] Double, [pInfo] Long;"
                              " INSERT INTO SuiviConsoHisto (CodeSuivi, Tranche, CodeElem, [Date], Quantite, Prix, Fg,"
                              " CodeInfo) VALUES ([pSuivi], [pTranche], [pElem], [pDate], [pQte], [pPrix], [pFg],"
                              " [pInfo])"),
               0, {suivi, e.tranche, e.code, QDateTime(date, QTime(0, 0)), e.quantite, e.prix, e.fg, codeInfo});
}

void writeShares(dao::Database& db, const QString& suivi, const PendingEntries& pending)
{
    // The share holds the full quantity consumed of the order line, so it replaces the stored
    // value and is not added to it.
    for (const PendingShare& s : pending.shares())
        db.Execute(QStringLiteral("PARAMETERS [pQte] Double, [pCode] Text, [pId] Long, [pSuivi] Text;"
                                  " UPDATE CmdFouSuiv SET QteConso = [pQte] WHERE Code = [pCode] AND ID = [pId]"
                                  " AND CodeSuivi = [pSuivi]"),
                   0, {s.qteConso, s.commande, s.id, suivi});
}

bool inTransaction(dao::Database& db, const QString& errorCaption, const std::function<void()>& body)
{
    try {
        // The catch lies outside this call on purpose: the exception must pass through
        // writeLocked, for which a failure swallowed inside the body would look like a normal end.
        return tables::writeLocked(db, errorCaption, body);
    } catch (const StockFailed&) {
    }
    return false;
}

} // namespace

bool valideConsommation(dao::Database& db, const ConsumptionValidation& v, const PendingEntries& pending,
                        const QString& errorCaption, const TrancheTree* tree, PendingRefusal* refus)
{
    return inTransaction(db, errorCaption, [&] {
        // Checked under the lock: another workstation's history correction
        // cannot come between the check and the writes.
        if (tree) {
            // Without a tree the check is skipped and the entries are written as they are.
            PendingRefusal r = checkPendingEntries(db, v.suivi, *tree, pending);
            if (!r.message.isEmpty()) {
                // Filled before the throw, as the local result is lost with it. After a false
                // return, a message in refus means a refused return; if it is still empty, the
                // failure was another one.
                if (refus)
                    *refus = std::move(r);
                throw StockFailed{};
            }
        }
        // Done even when there is no quantity to write, so a change of label alone is also saved.
        db.Execute(QStringLiteral("PARAMETERS [pLib] Text, [pDate] DateTime, [pSuivi] Text;"
                                  " UPDATE Suivi SET Libelle = [pLib], DateMaj = [pDate] WHERE Code = [pSuivi]"),
                   0, {v.libelle.left(50), QDateTime(QDate::currentDate(), QTime(0, 0)), v.suivi});
        // Zero means not yet created. The first entry with a quantity creates the information row
        // and the following ones share its code; a validation without quantities creates none.
        int codeInfo = 0;
        for (const PendingEntry& e : pending.entries()) {
            // Emptied lines and quantities typed back to 0 stay in the pending list and must leave
            // no history row.
            if (e.code.isEmpty() || e.quantite == 0)
                continue;
            addToTotal(db, v.suivi, e);
            if (codeInfo == 0)
                codeInfo = addInformation(db, v.info);
            addHistory(db, v.suivi, e, v.date, codeInfo);
            // The old quantity and price are 0 because the history row is new. The date and price
            // match those of addHistory, which lets a later correction find the movement again.
            if (!MajStock(db, v.suivi, e.code, v.date, 0, e.quantite, 0, e.prix, StockNewRow))
                throw StockFailed{};
        }
        // Outside the loop, since the shares belong to order lines and are written once for the
        // whole validation.
        writeShares(db, v.suivi, pending);
        purgeUnusedLabels(db, v.suivi, v.libelles);
    });
}

bool supprimeArticle(dao::Database& db, const QString& suivi, const TrancheTree& tree, int current,
                     const QString& code, PendingEntries& pending, const QString& errorCaption)
{
    // Taken once, so that the database rows and the pending entries are cleared for exactly the
    // same tranches.
    const QSet<int> tranches = tree.subtree(current);
    const bool done = inTransaction(db, errorCaption, [&] {
        const QString parameters = QStringLiteral("PARAMETERS [pSuivi] Text, [pTranche] Long, [pElem] Text; ");
        for (int tranche : tranches) {
            const QVariantList p{suivi, tranche, code};
            struct Row {
                QDate date;
                double quantite;
                double prix;
            };
            // The rows are copied first, so the stock is not changed while the history is still
            // being read.
            QList<Row> history;
            dao::ReadRows(db,
                          parameters + QStringLiteral("SELECT [Date], Quantite, Prix FROM SuiviConsoHisto WHERE"
                                                      " CodeSuivi = [pSuivi] AND Tranche = [pTranche] AND CodeElem = [pElem]"),
                          [&](const dao::RowReader& row) {
                              history.append({row.Value(0).toDate(), row.Double(1), row.Double(2)});
                          },
                          p);
            // The movements are undone before the rows are deleted: the date, quantity and price
            // of each history row are what identify its movement.
            for (const Row& h : std::as_const(history))
                if (!MajStock(db, suivi, code, h.date, h.quantite, 0, h.prix, 0, StockDeletedRow))
                    throw StockFailed{};
            for (const char* table : {"SuiviConsoHisto", "SuiviConso", "SuiviConsoPrev"})
                db.Execute(parameters + QStringLiteral("DELETE FROM [%1] WHERE CodeSuivi = [pSuivi] AND Tranche ="
                                                       " [pTranche] AND CodeElem = [pElem]")
                                            .arg(QLatin1String(table)),
                           0, p);
        }
        // Runs after the last tranche, when the article's rows are gone from the whole subtree.
        purgeUnusedLabels(db, suivi, {code});
    });
    // After a failure the typed quantities stay, so that the window still matches the database.
    if (done)
        pending.clearArticle(tranches, code);
    return done;
}

} // namespace followup
