/*
 * Prepares and fills the two work tables of the report. Preparation first tries to empty the table
 * already named and, failing that, has one made from the template. That can change the name, so
 * writing must use the same `VatWorkTables` that was prepared. Writing only adds rows, so without
 * a preparation before it the rows of an earlier computation would stay among the new ones.
 */
#include "taxes/vatreport/VatWorkTables.h"

#include "core/tables/WorkstationTables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

namespace taxes {

namespace {

bool emptied(dao::Database& base, const QString& table)
{
    // Without a workstation letter the name would be the template itself,
    // which every workstation shares.
    if (table.compare(QLatin1String(kDetailTemplate), Qt::CaseInsensitive) == 0
        || table.compare(QLatin1String(kSummaryTemplate), Qt::CaseInsensitive) == 0)
        return false;
    try {
        base.Execute(QStringLiteral("DELETE * From [") + table + QLatin1Char(']'));
        return true;
    } catch (const runtime::RuntimeError&) {
        // The error goes no further, because prepare answers a false by having a table made
        // instead.
        return false;
    }
}

bool prepare(dao::Database& base, QString& table, const char* model)
{
    // The order matters: a table is made only when the existing one could not be emptied.
    return emptied(base, table) || CreeTableTemporaire(base, QString::fromLatin1(model), table);
}

void writeDetails(dao::Database& base, const QString& table, const QList<VatDetailRow>& details)
{
    auto rs = base.OpenRecordset(table, dao::dbOpenTable);
    // Lines are numbered from 1 in the order the movements were shared.
    int number = 0;
    for (const VatDetailRow& d : details) {
        rs->AddNew();
        rs->Fields(QStringLiteral("NumLigne")).SetValue(++number);
        rs->Fields(QStringLiteral("Code")).SetValue(d.code);
        // An invalid date is stored as Null.
        rs->Fields(QStringLiteral("DateRgl")).SetValue(d.date.isValid() ? QVariant(d.date) : QVariant());
        rs->Fields(QStringLiteral("MontantRgl")).SetValue(d.amount);
        rs->Fields(QStringLiteral("TypeDoc")).SetValue(d.origin.left(1));
        rs->Fields(QStringLiteral("CalculEuro")).SetValue(d.inEuros);
        // These fields are numbered by VAT code, from 0, unlike the summary's columns, which are
        // numbered by rate position from 1.
        for (int k = 0; k < kVatCodes; ++k) {
            rs->Fields(QStringLiteral("HT%1").arg(k)).SetValue(d.ht[k]);
            rs->Fields(QStringLiteral("Tva%1").arg(k)).SetValue(d.tva[k]);
        }
        rs->Update();
    }
}

void writeMonths(dao::Database& base, const QString& table, const QMap<QDate, VatMonthRow>& months)
{
    auto rs = base.OpenRecordset(table, dao::dbOpenTable);
    // The map iterates in key order, so the months are written from the earliest to the latest.
    for (auto it = months.cbegin(); it != months.cend(); ++it) {
        rs->AddNew();
        rs->Fields(QStringLiteral("Mois")).SetValue(monthText(it.key()));
        // The real date sorts correctly across years, which the text in `Mois` does not.
        rs->Fields(QStringLiteral("DebutMois")).SetValue(it.key());
        // Every column from 0, so that sums never meet a Null.
        for (int j = 1; j <= kSummaryColumns; ++j) {
            // A rate met only in other months leaves this month's column at 0, its rate included.
            const VatMonthColumn& c = it.value().columns[j - 1];
            rs->Fields(QStringLiteral("Taux%1").arg(j)).SetValue(c.rate);
            rs->Fields(QStringLiteral("Tva%1").arg(j)).SetValue(c.tva);
            rs->Fields(QStringLiteral("BaseTva%1").arg(j)).SetValue(c.base);
        }
        rs->Update();
    }
}

} // namespace

// An empty letter gives the bare template names, which emptied refuses, so preparation then goes
// on to a temporary table.
VatWorkTables VatWorkTables::forWorkstation(const QString& letter)
{
    return {QLatin1String(kDetailTemplate) + letter, QLatin1String(kSummaryTemplate) + letter};
}

bool prepareWorkTables(dao::Database& base, VatWorkTables& tables)
{
    // If the detail table fails, the summary is not touched; if the summary fails, the detail
    // table has already been emptied or made.
    return prepare(base, tables.detail, kDetailTemplate) && prepare(base, tables.summary, kSummaryTemplate);
}

void writeVatReport(dao::Database& base, const VatWorkTables& tables, const VatReportResult& result)
{
    dao::Transaction transaction(base);
    writeDetails(base, tables.detail, result.details);
    writeMonths(base, tables.summary, result.months);
    transaction.Commit();
}

} // namespace taxes
