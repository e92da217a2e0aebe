/*
 * Splits an employee's hours in one sheet column over the tranches of a site. open lists the
 * tranche tree as rows and fills them with the stored hours of the sheet's period; setHours
 * changes only these rows, and save hands them all to the sheet in one call. The sheet line and
 * column are remembered as indexes, so both must still designate the same cell when save is
 * called.
 */
#include "jobs/tranchesplit/HoursSplit.h"

#include "jobs/followup/TrancheTree.h"
#include "jobs/labour/LabourRows.h"
#include "jobs/labour/LabourSheet.h"

#include "platform/dao/RowReader.h"

#include <QSet>

namespace tranchesplit {

namespace {

// Walks depth first, so a tranche is followed by its whole branch before its next sibling.
void addTranches(const followup::TrancheTree& tree, int parent, int depth, QSet<int>& seen, QVector<HoursRow>& rows)
{
    for (int child : tree.children(parent)) {
        // Stored parents may loop: each tranche once.
        if (seen.contains(child))
            continue;
        // Marked before going down, otherwise a loop in the parents would recurse without end.
        seen.insert(child);
        const QString nom = tree.name(child);
        // A name at depth 1 gets no spaces, one at depth 3 gets four.
        if (!nom.isEmpty())
            rows.append({child, QString(2 * (depth - 1), QLatin1Char(' ')) + nom, 0});
        addTranches(tree, child, depth + 1, seen, rows);
    }
}

} // namespace

QVector<HoursRow> tranchesInOrder(const followup::TrancheTree& tree)
{
    QVector<HoursRow> rows;
    // 0 is the starting parent, so it counts as seen and cannot come back as a row.
    QSet<int> seen{0};
    addTranches(tree, 0, 1, seen, rows);
    return rows;
}

QMap<int, double> storedSplit(dao::Database& db, int employee, const QString& site,
                              const labour::LabourPeriod& period, const QString& rub)
{
    QMap<int, double> hours;
    // Both ends of the period are included, and records of the same tranche add up: 3 hours one
    // day and 4 another give 7.
    dao::ReadRows(db,
                  QStringLiteral("PARAMETERS [pSal] Long, [pSuivi] Text, [pDeb] DateTime, [pFin] DateTime, [pRub] Text;"
                                 " SELECT m.Tranche, h.Quantite FROM SuiviMo AS m INNER JOIN SuiviMOHisto AS h"
                                 " ON m.CodeHisto = h.CodeHisto WHERE m.CodeSalarie = [pSal] AND m.CodeSuivi = [pSuivi]"
                                 " AND m.[Date] >= [pDeb] AND m.[Date] <= [pFin] AND m.Tranche <> 0"
                                 " AND h.CodeRub = [pRub]"),
                  [&](const dao::RowReader& r) { hours[r.Int(0)] += r.Double(1); },
                  {employee, site, labour::storedDay(period.first), labour::storedDay(period.last), rub});
    return hours;
}

bool HoursSplit::open(dao::Database& db, const labour::LabourSheet& sheet, int row, int column)
{
    rows_.clear();
    changed_ = false;
    row_ = row;
    column_ = column;
    const labour::LabourLine& line = sheet.lines().at(row);
    rows_ = tranchesInOrder(followup::TrancheTree::load(db, line.site));
    if (rows_.isEmpty())
        return false;
    const QMap<int, double> stored =
        storedSplit(db, line.employee, line.site, sheet.period(), sheet.columns().at(column).code);
    // A tranche without stored hours gets 0.
    for (HoursRow& r : rows_)
        r.heures = stored.value(r.tranche);
    return true;
}

void HoursSplit::setHours(int row, double heures)
{
    if (rows_[row].heures == heures)
        return;
    rows_[row].heures = heures;
    changed_ = true;
}

double HoursSplit::total() const
{
    double sum = 0;
    for (const HoursRow& r : rows_)
        sum += r.heures;
    return sum;
}

bool HoursSplit::save(labour::LabourSheet& sheet)
{
    if (!changed_)
        return true;
    QMap<int, double> tranches;
    // Rows at zero are passed too, so the sheet also learns of hours that were cleared.
    for (const HoursRow& r : rows_)
        tranches.insert(r.tranche, r.heures);
    // On failure changed_ stays true, so a later save tries again.
    if (!sheet.saveSplit(row_, column_, tranches))
        return false;
    changed_ = false;
    return true;
}

} // namespace tranchesplit
