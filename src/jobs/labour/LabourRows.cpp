/*
 * Brings the stored day rows of a labour line to its edited hours, and sums those rows up as a
 * text in which a change can be noticed. For a write, targetRows works out the wanted quantities
 * per day and tranche, readRows fetches what the period holds, and writeLineRows matches the two:
 * it updates or deletes stored rows, then adds the missing ones. A write takes several statements
 * and opens no transaction itself, so the caller has to wrap it in one.
 */
#include "jobs/labour/LabourRows.h"

#include "dialogs/calendar/Weeks.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/RowReader.h"
#include "platform/dao/Types.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace labour {

namespace {

struct StoredRow {
    int codeHisto = 0;
    QDate date;
    int tranche = 0;
    bool transferred = false;
    QHash<QString, double> quantities;
};

using DayKey = std::pair<QDate, int>;

// The join gives one record per quantity, so `at` maps each CodeHisto to its place in the list and
// gathers them. The order by date, then CodeHisto matters to writeLineRows, which keeps the first
// row of a day and tranche and deletes later ones.
QList<StoredRow> readRows(dao::Database& db, const LabourLine& line, const LabourPeriod& period)
{
    QList<StoredRow> rows;
    QHash<int, int> at;
    dao::ReadRows(db,
                  QStringLiteral("PARAMETERS [pSal] Long, [pSuivi] Text, [pDeb] DateTime, [pFin] DateTime;"
                                 " SELECT m.CodeHisto, m.[Date], m.Tranche, m.TransPaye, h.CodeRub, h.Quantite"
                                 " FROM SuiviMo AS m LEFT JOIN SuiviMOHisto AS h ON m.CodeHisto = h.CodeHisto"
                                 " WHERE m.CodeSalarie = [pSal] AND m.CodeSuivi = [pSuivi] AND m.[Date] >= [pDeb]"
                                 " AND m.[Date] <= [pFin] ORDER BY m.[Date], m.CodeHisto"),
                  [&](const dao::RowReader& r) {
                      const int code = r.Int(0);
                      auto it = at.find(code);
                      if (it == at.end()) {
                          it = at.insert(code, int(rows.size()));
                          rows.append({code, r.Value(1).toDate(), r.Int(2), r.Bool(3), {}});
                      }
                      // CodeRub is null when the left join found no quantity; the day row is still
                      // listed. Several records of one code are summed.
                      if (!r.IsNull(4))
                          rows[*it].quantities[r.Text(4)] += r.Double(5);
                  },
                  {line.employee, line.site, storedDay(period.first), storedDay(period.last)});
    return rows;
}

// What each day and tranche must hold, per column.
QMap<DayKey, QVector<double>> targetRows(const LabourLine& line, int columnCount, const QList<QDate>& days)
{
    // An absent key means nothing is wanted there, as zero amounts create no entry. For 10 hours
    // of which tranche 1 takes 4, over five days, tranche 0 gets 6 as 1.20 a day and tranche 1
    // gets 4 as 0.80 a day.
    QMap<DayKey, QVector<double>> target;
    auto spread = [&](int tranche, int column, double amount) {
        if (amount <= 0)
            return;
        const QList<double> shares = spreadShares(amount, int(days.size()));
        for (int i = 0; i < days.size(); ++i) {
            QVector<double>& q = target[{days[i], tranche}];
            q.resize(columnCount);
            q[column] = shares[i];
        }
    };
    for (int c = 0; c < columnCount; ++c) {
        const double total = c < line.hours.size() ? line.hours[c] : 0;
        spread(0, c, total - line.split(c));
        for (auto it = line.splits.begin(); it != line.splits.end(); ++it)
            spread(it.key(), c, c < it->size() ? it->at(c) : 0);
    }
    return target;
}

// Removes the quantities of the given columns, then the day row if no quantity is left. With an
// empty column list only the second step acts, which is how writeLineRows drops a row that
// writeQuantities has emptied.
void deleteRow(dao::Database& db, int codeHisto, const QList<LabourColumn>& columns)
{
    for (const LabourColumn& c : columns)
        db.Execute(QStringLiteral("PARAMETERS [pCode] Long, [pRub] Text;"
                                  " DELETE FROM SuiviMOHisto WHERE CodeHisto = [pCode] AND CodeRub = [pRub]"),
                   0, {codeHisto, c.code});
    // Rows of columns no longer shown keep their day row.
    db.Execute(QStringLiteral("PARAMETERS [pCode] Long; DELETE FROM SuiviMo WHERE CodeHisto = [pCode] AND NOT EXISTS"
                              " (SELECT 1 FROM SuiviMOHisto WHERE SuiviMOHisto.CodeHisto = [pCode])"),
               0, {codeHisto});
}

int addDayRow(dao::Database& db, const LabourLine& line, const DayKey& key, bool transferred)
{
    auto rs = db.OpenRecordset(QStringLiteral("SuiviMo"), dao::dbOpenTable);
    rs->AddNew();
    rs->Fields(QStringLiteral("CodeSuivi")).SetValue(line.site);
    rs->Fields(QStringLiteral("CodeSalarie")).SetValue(line.employee);
    rs->Fields(QStringLiteral("Date")).SetValue(storedDay(key.first));
    rs->Fields(QStringLiteral("Tranche")).SetValue(key.second);
    rs->Fields(QStringLiteral("Info")).SetValue(line.info.left(50));
    rs->Fields(QStringLiteral("TransPaye")).SetValue(transferred);
    rs->Update();
    // After Update the new record isn't the current one, so the recordset moves to it before
    // CodeHisto is read; the quantities need that key.
    rs->SetBookmark(rs->LastModified());
    return rs->Fields(QStringLiteral("CodeHisto")).Value().toInt();
}

bool same(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

// Brings one day row to its quantities; true when one of them changed.
bool writeQuantities(dao::Database& db, int codeHisto, const QHash<QString, double>& stored,
                     const QVector<double>& wanted, const QList<LabourColumn>& columns)
{
    bool changed = false;
    for (int c = 0; c < columns.size(); ++c) {
        const double q = c < wanted.size() ? wanted[c] : 0;
        const auto old = stored.constFind(columns[c].code);
        if (old != stored.constEnd() && same(*old, q))
            continue;
        changed = true;
        const QVariantList p{codeHisto, columns[c].code, q, columns[c].unitValue};
        const QString parameters =
            QStringLiteral("PARAMETERS [pCode] Long, [pRub] Text, [pQte] Double, [pVal] Double; ");
        // Deleting before inserting replaces several records of one code by a single one, and a
        // quantity of 0 ends with no record.
        db.Execute(parameters + QStringLiteral("DELETE FROM SuiviMOHisto WHERE CodeHisto = [pCode] AND CodeRub = [pRub]"),
                   0, p);
        if (q != 0)
            db.Execute(parameters + QStringLiteral("INSERT INTO SuiviMOHisto (CodeHisto, CodeRub, Quantite, Valeur)"
                                                   " VALUES ([pCode], [pRub], [pQte], [pVal])"),
                       0, p);
    }
    return changed;
}

} // namespace

// Midnight, so that the bound [Date] <= [pFin] takes in the last day.
QVariant storedDay(const QDate& day)
{
    return QDateTime(day, QTime(0, 0));
}

bool writeLineRows(dao::Database& db, const LabourLine& line, const QList<LabourColumn>& columns,
                   const LabourPeriod& period, const QList<QDate>& days)
{
    QMap<DayKey, QVector<double>> target = targetRows(line, int(columns.size()), days);
    // Reads the whole period and not just `days`, so that rows on days that receive no share are
    // found too.
    const QList<StoredRow> stored = readRows(db, line, period);
    // Hours moved within a week already sent to payroll were paid with it:
    // the rows they move to carry the week's mark, or they would be sent again.
    QSet<QDate> transferredWeeks;
    for (const StoredRow& row : stored)
        if (row.transferred)
            transferredWeeks.insert(DebutSemaine(row.date));
    bool touchedTransferred = false;
    for (const StoredRow& row : stored) {
        const DayKey key{row.date, row.tranche};
        const auto wanted = target.find(key);
        if (wanted == target.end()) {
            // A day outside the spread (a Saturday typed by day), a tranche
            // no longer split, or a second row of a day already written.
            deleteRow(db, row.codeHisto, columns);
            touchedTransferred |= row.transferred && !row.quantities.isEmpty();
            continue;
        }
        const bool changed = writeQuantities(db, row.codeHisto, row.quantities, *wanted, columns);
        touchedTransferred |= row.transferred && changed;
        db.Execute(QStringLiteral("PARAMETERS [pInfo] Text, [pCode] Long; UPDATE SuiviMo SET Info = [pInfo]"
                                  " WHERE CodeHisto = [pCode]"),
                   0, {line.info.left(50), row.codeHisto});
        deleteRow(db, row.codeHisto, {});
        // Once matched, the key goes: a second stored row with it falls into the deletion above,
        // and the loop below adds just what no stored row covered.
        target.erase(wanted);
    }
    for (auto it = target.begin(); it != target.end(); ++it) {
        // Small totals can leave days with zero shares: 0.01 over five days gives four zeros and a
        // last 0.01, so one row is added.
        if (std::none_of(it->begin(), it->end(), [](double q) { return q != 0; }))
            continue;
        const bool transferred = transferredWeeks.contains(DebutSemaine(it.key().first));
        writeQuantities(db, addDayRow(db, line, it.key(), transferred), {}, *it, columns);
        touchedTransferred |= transferred;
    }
    return touchedTransferred;
}

QString rowStateEntry(int codeHisto, const QVariant& date, int tranche, const QString& info, const QVariant& rub,
                      const QVariant& quantity)
{
    // The three texts go through one arg call, so a %5 typed in `info` isn't taken for a
    // placeholder. 17 significant digits tell two different doubles apart, and a null quantity
    // gives an empty part where a zero gives 0.
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(codeHisto)
        .arg(date.toDateTime().toString(Qt::ISODate))
        .arg(tranche)
        .arg(info, rub.isNull() ? QString() : rub.toString(),
             quantity.isNull() ? QString() : QString::number(quantity.toDouble(), 'g', 17));
}

QString joinedState(QStringList entries)
{
    // Sorting makes the text independent of reading order: load orders its records and rowsState
    // doesn't. No rows gives an empty text.
    entries.sort();
    return entries.join(QLatin1Char('\n'));
}

// The fields have to match those load passes to rowStateEntry, in content and order, or a save
// would take unchanged rows for changed ones.
QString rowsState(dao::Database& db, const LabourLine& line, const LabourPeriod& period)
{
    QStringList entries;
    dao::ReadRows(db,
                  QStringLiteral("PARAMETERS [pSal] Long, [pSuivi] Text, [pDeb] DateTime, [pFin] DateTime;"
                                 " SELECT m.CodeHisto, m.[Date], m.Tranche, m.Info, h.CodeRub, h.Quantite"
                                 " FROM SuiviMo AS m LEFT JOIN SuiviMOHisto AS h ON m.CodeHisto = h.CodeHisto"
                                 " WHERE m.CodeSalarie = [pSal] AND m.CodeSuivi = [pSuivi] AND m.[Date] >= [pDeb]"
                                 " AND m.[Date] <= [pFin]"),
                  [&](const dao::RowReader& r) {
                      entries << rowStateEntry(r.Int(0), r.Value(1), r.Int(2), r.Text(3), r.Value(4), r.Value(5));
                  },
                  {line.employee, line.site, storedDay(period.first), storedDay(period.last)});
    return joinedState(entries);
}

// Unlike deleteRow, this removes the quantities of every code, shown or not, and then the day row
// itself. Quantities go first, as they refer to the row by CodeHisto.
bool deleteLineRows(dao::Database& db, const LabourLine& line, const LabourPeriod& period)
{
    bool touchedTransferred = false;
    for (const StoredRow& row : readRows(db, line, period)) {
        touchedTransferred |= row.transferred;
        db.Execute(QStringLiteral("PARAMETERS [pCode] Long; DELETE FROM SuiviMOHisto WHERE CodeHisto = [pCode]"), 0,
                   {row.codeHisto});
        db.Execute(QStringLiteral("PARAMETERS [pCode] Long; DELETE FROM SuiviMo WHERE CodeHisto = [pCode]"), 0,
                   {row.codeHisto});
    }
    return touchedTransferred;
}

} // namespace labour
