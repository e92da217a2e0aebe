/*
 * Gives the example's writers their common access to the open company database, their date
 * conversion and their way of stopping on a refusal.
 */
#include "utilities/example/ExampleRows.h"

#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

#include <QDateTime>

namespace example {

void addRow(const QString& table, const QVariantMap& values)
{
    auto rs = companyDatabase()->OpenRecordset(table, dao::dbOpenTable);
    rs->AddNew();
    // Columns missing from the map keep whatever AddNew gave them.
    for (auto it = values.begin(); it != values.end(); ++it)
        rs->Fields(it.key()).SetValue(it.value());
    rs->Update();
}

dao::Database& database()
{
    return *companyDatabase();
}

QVariant dateValue(const QDate& date)
{
    // The date columns hold a time too, set here to midnight.
    return date.isValid() ? QVariant(QDateTime(date, QTime(0, 0))) : QVariant();
}

void refused(const QString& what)
{
    throw runtime::RuntimeError(5, what);
}

} // namespace example
