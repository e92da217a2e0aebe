/*
 * Reads an article's dated consumption entries and writes corrections and deletions back, keeping
 * the total rows of SuiviConso in step. An entry carries the values as read beside those to write,
 * and the old ones serve to find its stored row again. Both writes run inside inTransaction; a
 * step that cannot go on throws StockRefused or EntryGone, so that totals already touched are
 * undone with the rest. The stock itself is moved by the callback the caller passes in.
 */
#include "jobs/history/ConsumptionHistory.h"

#include "core/messages/AfficheMessage.h"
#include "core/tables/WriteLocked.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/RowReader.h"

#include <QDateTime>

#include <functional>

namespace followup {

namespace {

constexpr int kChangedRow = 1;
constexpr int kDeletedRow = 9;

// The stock update failed: it told the user already.
struct StockRefused {};
// The entry is no longer stored as it was read: another workstation
// changed or deleted it since.
struct EntryGone {};

const QString kTotalParameters =
    QStringLiteral("PARAMETERS [pSuivi] Text, [pTranche] Long, [pElem] Text, [pQte] Double; ");

// Adds a signed difference to the stored total rather than writing a total computed here, so what
// other entries brought to it meanwhile is kept. When no total row matches, none is created.
void addToTotal(dao::Database& db, const QString& suivi, int tranche, const QString& code, double difference)
{
    db.Execute(kTotalParameters + QStringLiteral("UPDATE SuiviConso SET Quantite = Quantite + [pQte] WHERE"
                                                 " CodeSuivi = [pSuivi] AND Tranche = [pTranche] AND CodeElem = [pElem]"),
               0, {suivi, tranche, code, difference});
}

// The total that held only this entry goes; another is lowered by it.
void takeFromTotal(dao::Database& db, const QString& suivi, int tranche, const QString& code, double quantite)
{
    const QVariantList p{suivi, tranche, code, quantite};
    db.Execute(kTotalParameters + QStringLiteral("DELETE FROM SuiviConso WHERE CodeSuivi = [pSuivi] AND Tranche ="
                                                 " [pTranche] AND CodeElem = [pElem] AND Quantite = [pQte]"),
               0, p);
    // No row held exactly this quantity, so the total covers other entries too: 12 less an entry
    // of 5 leaves 7, whereas a total of 5 was deleted above.
    if (db.RecordsAffected() == 0)
        addToTotal(db, suivi, tranche, code, -quantite);
}

bool sameText(const QVariant& stored, const QString& expected)
{
    return stored.toString().compare(expected, Qt::CaseInsensitive) == 0;
}

// The first stored row of the site, tranche and article that the entry
// was read from (same day, quantity and price), current in the returned
// table; EntryGone when there is none.
std::unique_ptr<dao::Recordset> storedRow(dao::Database& db, const QString& suivi, const QString& code,
                                          const HistoryEntry& e)
{
    // The search lands on the first key at or after midnight of the entry's day, which may belong
    // to another article or day. The loop therefore checks the whole key on each row and stops at
    // the first one that leaves it.
    auto rs = db.OpenTable(QStringLiteral("SuiviConsoHisto"), QStringLiteral("Code"), QStringLiteral(">="),
                           {suivi, e.tranche, code, QDateTime(e.date, QTime(0, 0))});
    for (bool found = !rs->NoMatch(); found && !rs->Eof(); rs->MoveNext()) {
        if (!sameText(rs->Fields(QStringLiteral("CodeSuivi")).Value(), suivi)
            || rs->Fields(QStringLiteral("Tranche")).Value().toInt() != e.tranche
            || !sameText(rs->Fields(QStringLiteral("CodeElem")).Value(), code)
            || rs->Fields(QStringLiteral("Date")).Value().toDate() != e.date)
            break;
        // Exact comparison of doubles works because oldQte and oldPrix were read from these same
        // fields, without rounding.
        if (rs->Fields(QStringLiteral("Quantite")).Value().toDouble() == e.oldQte
            && rs->Fields(QStringLiteral("Prix")).Value().toDouble() == e.oldPrix)
            return rs;
    }
    throw EntryGone{};
}

bool inTransaction(dao::Database& db, const QString& errorCaption, const std::function<void()>& body)
{
    try {
        // Both exceptions are caught outside writeLocked, so that it sees the body fail and does
        // not commit.
        return tables::writeLocked(db, errorCaption, body);
    } catch (const StockRefused&) {
    } catch (const EntryGone&) {
        AfficheMessage(QStringLiteral("!# Les données ont été mises à jour par une autre tâche."), errorCaption);
    }
    return false;
}

void removeUnusedInformation(dao::Database& db, const QVariant& codeInfo)
{
    // An entry may have been stored without an information text; there is then nothing to remove.
    if (codeInfo.isNull())
        return;
    db.Execute(QStringLiteral("PARAMETERS [pInfo] Long; DELETE FROM SuiviConsoInfo WHERE CodeInfo = [pInfo]"
                              " AND NOT EXISTS (SELECT 1 FROM SuiviConsoHisto WHERE SuiviConsoHisto.CodeInfo = [pInfo])"),
               0, {codeInfo});
}

} // namespace

QVector<HistoryEntry> loadHistory(dao::Database& db, const QString& suivi, const QString& code)
{
    QVector<HistoryEntry> entries;
    // Bound and compared whole: a code is no pattern.
    dao::ReadRows(db,
                  QStringLiteral("PARAMETERS [pElem] Text, [pSuivi] Text; SELECT SuiviConsoHisto.Tranche,"
                                 " SuiviConsoInfo.Info, SuiviConsoHisto.[Date], SuiviConsoHisto.Quantite,"
                                 " SuiviConsoHisto.Prix FROM SuiviConsoHisto LEFT JOIN SuiviConsoInfo"
                                 " ON SuiviConsoHisto.CodeInfo = SuiviConsoInfo.CodeInfo"
                                 " WHERE SuiviConsoHisto.CodeElem = [pElem] AND SuiviConsoHisto.CodeSuivi = [pSuivi]"
                                 " ORDER BY SuiviConsoInfo.Info, SuiviConsoHisto.[Date]"),
                  [&](const dao::RowReader& row) {
                      // Old and current values start equal, so changed() stays false until one is
                      // edited. The LEFT JOIN also brings the entries that have no information
                      // text.
                      HistoryEntry e;
                      e.tranche = row.Int(0);
                      e.info = row.Text(1);
                      e.date = row.Value(2).toDate();
                      e.quantite = e.oldQte = row.Double(3);
                      e.prix = e.oldPrix = row.Double(4);
                      entries.append(e);
                  },
                  {code, suivi});
    return entries;
}

bool correctHistory(dao::Database& db, const QString& suivi, const QString& code,
                    const QVector<HistoryEntry>& entries, const StockUpdate& majStock, const QString& errorCaption)
{
    return inTransaction(db, errorCaption, [&] {
        for (const HistoryEntry& e : entries) {
            if (!e.changed())
                continue;
            // A price change alone leaves the total as it is; a quantity going from 10 to 7 adds
            // -3.
            if (e.quantite != e.oldQte)
                addToTotal(db, suivi, e.tranche, code, e.quantite - e.oldQte);
            auto rs = storedRow(db, suivi, code, e);
            // A refusal here also undoes the entries corrected earlier in this loop, as they share
            // the transaction.
            if (!majStock(code, e.date, e.oldQte, e.quantite, e.oldPrix, e.prix, kChangedRow))
                throw StockRefused{};
            rs->Edit();
            rs->Fields(QStringLiteral("Quantite")).SetValue(e.quantite);
            rs->Fields(QStringLiteral("Prix")).SetValue(e.prix);
            rs->Update();
        }
    });
}

bool deleteHistory(dao::Database& db, const QString& suivi, const QString& code, const HistoryEntry& entry,
                   const StockUpdate& majStock, const QString& errorCaption)
{
    return inTransaction(db, errorCaption, [&] {
        // The quantity as stored is taken off, not a correction typed but not yet saved.
        takeFromTotal(db, suivi, entry.tranche, code, entry.oldQte);
        auto rs = storedRow(db, suivi, code, entry);
        // Kept now, because the row can no longer be read once it is deleted.
        const QVariant codeInfo = rs->Fields(QStringLiteral("CodeInfo")).Value();
        if (!majStock(code, entry.date, entry.oldQte, 0, entry.oldPrix, 0, kDeletedRow))
            throw StockRefused{};
        rs->Delete();
        rs.reset();
        // Must follow the delete: before it, the entry itself would still count as a user of its
        // text.
        removeUnusedInformation(db, codeInfo);
    });
}

} // namespace followup
