#include "utilities/example/ExampleRows.h"

#include "core/tables/Tables.h"
#include "platform/dao/Types.h"

namespace example {

void addRow(const QString& table, const QVariantMap& values)
{
    auto rs = companyDatabase()->OpenRecordset(table, dao::dbOpenTable);
    rs->AddNew();
    for (auto it = values.begin(); it != values.end(); ++it)
        rs->Fields(it.key()).SetValue(it.value());
    rs->Update();
}

} // namespace example
