#include "platform/dao/sql/Translate.h"

#include "platform/runtime/RuntimeError.h"

namespace dao::sql {

Translation translate(const QString& engineSql)
{
    Translation t;
    t.sql = engineSql;
    return t;
}

QString translateCriteria(const QString& whereText)
{
    return whereText;
}

void registerFunctions(sqlite3*)
{
}

} // namespace dao::sql
