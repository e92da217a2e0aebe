/*
 * Totals labour entries into a work table. fillLabourAnalysis reads the entries of one main code
 * after another, groups their lines in memory under a site, employee and date key, and writes the
 * groups in one transaction once the reading is done. A dimension that is not split keeps an
 * empty, zero or invalid key part, so its entries fall together. Target columns are derived from
 * the rubric codes by labourColumnSuffix and checked against the fields the work table really has.
 */
#include "jobs/analyses/LabourAnalysis.h"

#include "company/settings/DecimalSettings.h"
#include "core/format/Arrondit.h"
#include "dialogs/calendar/Weeks.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/RowReader.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"

#include <QDateTime>
#include <QLocale>
#include <QMap>
#include <QSet>

#include <tuple>

namespace analyses {

namespace {

using RowKey = std::tuple<QString, int, QDate>;

// One output row while it is being totalled. A column that received no amount has no entry in
// values and is not set on the record.
struct LabourWorkRow {
    QString info;
    QString shown;
    QMap<QString, double> values;   // column name -> total
};

QVariant day(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

QString frenchDate(const QDate& d, const char* format)
{
    return QLocale(QLocale::French).toString(d, QString::fromLatin1(format));
}

// Maps a date to the first day of its period so that entries of one period share a key: with 'M',
// 17 March 2024 becomes 1 March 2024. Letters other than 'M' and 'S' keep the day itself.
QDate dateKey(QChar type, const QDate& d)
{
    if (type == QLatin1Char('M'))
        return QDate(d.year(), d.month(), 1);
    if (type == QLatin1Char('S'))
        return DebutSemaine(d);
    return d;
}

// Expects a key made by dateKey with the same letter; a raw date would put a day from mid-week
// after "Du".
QString shownDate(QChar type, const QDate& key)
{
    if (type == QLatin1Char('M'))
        return QStringLiteral("Pour ") + frenchDate(key, "MMMM yyyy");
    if (type == QLatin1Char('S'))
        return QStringLiteral("Du ") + frenchDate(key, "dd MMMM yyyy") + QStringLiteral(" Au ") +
               frenchDate(DebutSemaine(key, 1), "dd MMMM yyyy");
    return frenchDate(key, "dd MMMM yyyy");
}

QStringList mainCodes(dao::Database& db, const LabourAnalysisRequest& r)
{
    if (!r.codes.isEmpty())
        return r.codes;
    QStringList codes;
    dao::ReadRows(db,
                  r.byEmployee ? QStringLiteral("SELECT Code FROM Salarie ORDER BY Code")
                               : QStringLiteral("SELECT Code FROM Suivi ORDER BY Code"),
                  [&](const dao::RowReader& row) { codes << row.Text(0); });
    return codes;
}

// Names are stored in upper case and must be looked up in upper case, so a rubric code and its
// field may differ in case.
QSet<QString> columnsOf(dao::Database& db, const QString& table)
{
    QSet<QString> names;
    dao::TableDef def = db.TableDefs()[table];
    for (int i = 0; i < def.Fields().Count(); ++i)
        names.insert(def.Fields()[i].Name().toUpper());
    return names;
}

} // namespace

// "[HN]" gives " HN" and so the columns "Nb HN" and "Montant HN"; a code without both brackets is
// appended with no space.
QString labourColumnSuffix(const QString& codeRub)
{
    if (codeRub.startsWith(QLatin1Char('[')) && codeRub.endsWith(QLatin1Char(']')))
        return QLatin1Char(' ') + codeRub.mid(1, codeRub.size() - 2);
    return codeRub;
}

int fillLabourAnalysis(dao::Database& db, const QString& workTable, const LabourAnalysisRequest& r)
{
    QDate start = r.start, end = r.end;
    if (end < start)
        std::swap(start, end);
    const QSet<QString> columns = columnsOf(db, workTable);
    const int decimals = NombreDecimales(QStringLiteral("T"));
    QMap<RowKey, LabourWorkRow> rows;
    const QString mainField = r.byEmployee ? QStringLiteral("CodeSalarie") : QStringLiteral("CodeSuivi");
    // Codes in the request must be distinct: a repeated one is read again and adds to the same
    // rows.
    for (const QString& code : mainCodes(db, r)) {
        const QVariant key = r.byEmployee ? QVariant(code.toInt()) : QVariant(code);
        dao::ReadRows(
            db,
            QStringLiteral("PARAMETERS [pCode] %1, [pDeb] DateTime, [pFin] DateTime;"
                           " SELECT m.CodeSuivi, m.CodeSalarie, m.[Date], m.Info, h.CodeRub, h.Quantite, h.Valeur"
                           " FROM SuiviMo AS m INNER JOIN SuiviMOHisto AS h ON m.CodeHisto = h.CodeHisto"
                           " WHERE m.%2 = [pCode] AND m.[Date] >= [pDeb] AND m.[Date] <= [pFin]"
                           " ORDER BY m.[Date], m.CodeHisto")
                .arg(r.byEmployee ? QStringLiteral("Long") : QStringLiteral("Text"), mainField),
            [&](const dao::RowReader& line) {
                // The main dimension takes the code being read; the other one takes the entry's
                // own value when split, or a fixed blank that merges its entries.
                const QString site = r.byEmployee ? (r.splitOther ? line.Text(0) : QString()) : code;
                const int employee = r.byEmployee ? code.toInt() : (r.splitOther ? line.Int(1) : 0);
                const QDate date = r.splitDate ? dateKey(r.periodType, line.Value(2).toDate()) : QDate();
                auto it = rows.find({site, employee, date});
                if (it == rows.end()) {
                    // Info and the shown date are set once, from the first line met for the key,
                    // which is the earliest by date and then CodeHisto.
                    LabourWorkRow row;
                    if (r.splitOther && r.splitDate)
                        row.info = line.Text(3);
                    if (date.isValid())
                        row.shown = shownDate(r.periodType, date);
                    it = rows.insert({site, employee, date}, row);
                }
                const double quantity = line.Double(5);
                const QString suffix = labourColumnSuffix(line.Text(4));
                // The row already exists here, so a key whose lines are all skipped is still
                // written, without amounts. Both columns must exist, or neither is filled.
                if (quantity <= 0 || !columns.contains((QStringLiteral("Nb") + suffix).toUpper()) ||
                    !columns.contains((QStringLiteral("Montant") + suffix).toUpper()))
                    return;
                it->values[QStringLiteral("Nb") + suffix] += quantity;
                // Rounding is done per line, before adding: with 2 decimals, 1.5 at 10.111 adds
                // 15.17, not 15.1665.
                it->values[QStringLiteral("Montant") + suffix] += Arrondit(quantity * line.Double(6), decimals);
            },
            {key, day(start), day(end)});
    }
    // Opened after the reads, so the transaction spans the writing alone.
    dao::Transaction transaction(db);
    auto rs = db.OpenRecordset(workTable, dao::dbOpenTable);
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        rs->AddNew();
        rs->Fields(QStringLiteral("CodeSuivi")).SetValue(std::get<0>(it.key()));
        rs->Fields(QStringLiteral("CodeSalarie")).SetValue(std::get<1>(it.key()));
        // The date is part of the table's primary key, which takes no Null:
        // rows without a date split carry the start of the range.
        const QDate date = std::get<2>(it.key());
        rs->Fields(QStringLiteral("Date")).SetValue(day(date.isValid() ? date : start));
        rs->Fields(QStringLiteral("DateAAfficher")).SetValue(it->shown);
        rs->Fields(QStringLiteral("Info")).SetValue(it->info);
        for (auto v = it->values.cbegin(); v != it->values.cend(); ++v)
            rs->Fields(v.key()).SetValue(v.value());
        rs->Update();
    }
    rs->Close();
    transaction.Commit();
    return int(rows.size());
}

} // namespace analyses
