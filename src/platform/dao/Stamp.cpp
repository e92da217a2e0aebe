/*
 * Pairs a table's write stamp with its connection's schema generation, so cached rows can be
 * checked by equality.
 */
#include "platform/dao/Stamp.h"

#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"
#include "platform/dao/Errors.h"

namespace dao {

TableStamp StampOf(const Database& db, const QString& table)
{
    const std::shared_ptr<detail::Connection>& c = db.connection();
    if (!c)
        raise(err::ObjectInvalid);
    c->ensureOpen();
    // Braces evaluate left to right: the rows stamp is taken before the schema generation.
    return {c->tableStamp(c->tableWrites(table)), c->schemaGeneration()};
}

} // namespace dao
