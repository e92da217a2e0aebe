/*
 * Stores a computed plan in three steps that share one vector of tranche codes. Tranches go first,
 * because the plan links its rows by index while the tables link them by the stored Code, known
 * only once a tranche is written. Planned consumption then turns its indexes into those codes, and
 * the changed labels come last. Tranches and labels are updated where a row exists and added
 * otherwise, whereas consumption is appended and falls back to an addition on a duplicate key.
 */
#include "jobs/followup/PlanWriter.h"

#include "platform/dao/Database.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/RowReader.h"
#include "platform/dao/RowUpdater.h"
#include "platform/dao/RowWriter.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

#include <QHash>

namespace followup {

namespace {

// The order here must match trancheValues(), since values are paired with columns by index. Both
// end with the same forEachForecast walk, so a new forecast follows on its own, but a new fixed
// column has to be added to both at the same place.
const QStringList& trancheColumns()
{
    static const QStringList columns = [] {
        QStringList c{QStringLiteral("Nom"),      QStringLiteral("Niveau"), QStringLiteral("TranchePere"),
                      QStringLiteral("Ordre"),    QStringLiteral("Quantite"), QStringLiteral("Unite"),
                      QStringLiteral("SsTraitee")};
        forEachForecast([&](ForecastKind kind, bool sub, ForecastValue value) { c << forecastField(kind, sub, value); });
        return c;
    }();
    return columns;
}

// The values of trancheColumns() for one tranche.
QVariantList trancheValues(const PlannedTranche& t, int parentCode)
{
    QVariantList v{t.nom, t.niveau, parentCode, t.ordre, t.quantite, t.unite, t.ssTraitee};
    forEachForecast([&](ForecastKind kind, bool sub, ForecastValue value) { v << t.prev.at(kind, sub, value); });
    return v;
}

// Maps the document line's IdNumBuf to the tranche's Code, for this support only: another support
// of the same follow-up may use the same line numbers.
QHash<int, int> storedTranches(dao::Database& db, const QString& suivi, const QString& support)
{
    QHash<int, int> codes;
    dao::ReadRows(db,
                  QStringLiteral("PARAMETERS [pSuivi] Text, [pSupport] Text; SELECT IdNumBuf, Code FROM SuiviTranche"
                                 " WHERE CodeSuivi = [pSuivi] AND CodeSupport = [pSupport]"),
                  [&](const dao::RowReader& row) { codes.insert(row.Int(0), row.Int(1)); }, {suivi, support});
    return codes;
}

// The result runs parallel to plan.tranches: codes[i] is the stored Code of tranche i.
std::vector<int> writeTranches(dao::Database& db, const QString& suivi, const QString& support, const Plan& plan)
{
    QHash<int, int> stored = storedTranches(db, suivi, support);
    const QStringList& columns = trancheColumns();
    auto added = db.OpenRecordset(QStringLiteral("SuiviTranche"), dao::dbOpenTable);
    dao::RowUpdater changed(db, QStringLiteral("SuiviTranche"), columns, {QStringLiteral("Code")});
    std::vector<int> codes;
    codes.reserve(plan.tranches.size());
    for (const PlannedTranche& t : plan.tranches) {
        // A parent must come before its children in the plan, as its code is read from those
        // already pushed. A parent of -1 gives 0, a tranche at the top; a parent of 2 gives the
        // code stored for the third tranche.
        const int parent = t.parent >= 0 ? codes[size_t(t.parent)] : 0;
        const QVariantList values = trancheValues(t, parent);
        auto found = stored.constFind(t.numBuf);
        // The row keeps its Code, so actual consumption and labour recorded under that code stay
        // attached to the tranche.
        if (found != stored.constEnd()) {
            for (int c = 0; c < columns.size(); ++c)
                changed.SetValue(c, values[c]);
            changed.Update({*found});
            codes.push_back(*found);
            continue;
        }
        added->AddNew();
        added->Fields(QStringLiteral("CodeSuivi")).SetValue(suivi);
        added->Fields(QStringLiteral("CodeSupport")).SetValue(support);
        added->Fields(QStringLiteral("IdNumBuf")).SetValue(t.numBuf);
        for (int c = 0; c < columns.size(); ++c)
            added->Fields(columns[c]).SetValue(values[c]);
        added->Update();
        // After Update the recordset is not positioned on the added row; moving to LastModified is
        // what makes the Code read next that of the new tranche.
        added->SetBookmark(added->LastModified());
        const int code = added->Fields(QStringLiteral("Code")).Value().toInt();
        // Should the plan hold the same numBuf twice, the second one updates this row instead of
        // adding another.
        stored.insert(t.numBuf, code);
        codes.push_back(code);
    }
    return codes;
}

void writeConsumption(dao::Database& db, const QString& suivi, const Plan& plan, const std::vector<int>& codes)
{
    dao::RowWriter w(db, QStringLiteral("SuiviConsoPrev"),
                     {QStringLiteral("CodeSuivi"), QStringLiteral("Tranche"), QStringLiteral("CodeElem"),
                      QStringLiteral("Quantite"), QStringLiteral("Unite"), QStringLiteral("Prix"), QStringLiteral("Fg")});
    for (const PlannedConsumption& r : plan.consumption) {
        // An index below 0 stands for the site as a whole, stored as tranche 0.
        const int tranche = r.tranche >= 0 ? codes[size_t(r.tranche)] : 0;
        w.SetText(0, suivi);
        w.SetInt(1, tranche);
        w.SetText(2, r.codeElem);
        w.SetDouble(3, r.quantite);
        w.SetText(4, r.unite);
        w.SetDouble(5, r.prix);
        w.SetDouble(6, r.fg);
        // The append is tried first and the table's unique key decides. On a duplicate the
        // quantities add up while price and Fg take the values of the latest row: 10 at 2.00 then
        // 5 at 3.00 leaves 15 at 3.00. Other errors go on to the caller.
        try {
            w.Append();
        } catch (const runtime::RuntimeError& e) {
            if (e.number() != dao::err::DuplicateKey)
                throw;
            db.Execute(QStringLiteral("PARAMETERS [pQte] Double, [pPrix] Double, [pFg] Double, [pSuivi] Text,"
                                      " [pTranche] Long, [pElem] Text; UPDATE SuiviConsoPrev SET Quantite = Quantite"
                                      " + [pQte], Prix = [pPrix], Fg = [pFg] WHERE CodeSuivi = [pSuivi]"
                                      " AND Tranche = [pTranche] AND CodeElem = [pElem]"),
                       0, {r.quantite, r.prix, r.fg, suivi, tranche, r.codeElem});
        }
    }
}

void writeLabels(dao::Database& db, const QString& suivi, const UnreferencedSupplies& labels)
{
    dao::RowWriter w(db, QStringLiteral("SuiviConsoLib"),
                     {QStringLiteral("CodeSuivi"), QStringLiteral("CodeElem"), QStringLiteral("Libelle"),
                      QStringLiteral("Prix")});
    dao::RowUpdater u(db, QStringLiteral("SuiviConsoLib"), {QStringLiteral("Libelle"), QStringLiteral("Prix")},
                      {QStringLiteral("CodeSuivi"), QStringLiteral("CodeElem")});
    // Entries that were only loaded from the table and not changed cost no write. For the others,
    // an update that touches no row means the label is new, and it is appended.
    for (const UnreferencedSupplies::Entry& e : labels.entries()) {
        if (!e.changed)
            continue;
        u.SetText(0, e.libelle);
        u.SetDouble(1, e.prix);
        if (u.Update({suivi, e.code}) > 0)
            continue;
        w.SetText(0, suivi);
        w.SetText(1, e.code);
        w.SetText(2, e.libelle);
        w.SetDouble(3, e.prix);
        w.Append();
    }
}

} // namespace

UnreferencedSupplies storedSupplies(dao::Database& db, const QString& suivi, int counter)
{
    // Stored labels enter through addStored, so that they can be told from those noted while a
    // plan is built.
    UnreferencedSupplies labels(counter);
    dao::ReadRows(db,
                  QStringLiteral("PARAMETERS [pSuivi] Text; SELECT CodeElem, Libelle FROM SuiviConsoLib"
                                 " WHERE CodeSuivi = [pSuivi]"),
                  [&](const dao::RowReader& row) { labels.addStored(row.Text(0), row.Text(1)); }, {suivi});
    return labels;
}

void writePlan(dao::Database& db, const QString& suivi, const QString& support, const Plan& plan,
               const UnreferencedSupplies& labels)
{
    const std::vector<int> codes = writeTranches(db, suivi, support, plan);
    writeConsumption(db, suivi, plan, codes);
    writeLabels(db, suivi, labels);
}

} // namespace followup
