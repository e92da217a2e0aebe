/*
 * Holds the steps row writers have in common: opening a table for writing, finding the fields its
 * keys need filled, checking text length and running a statement to its end or to an error.
 */
#include "platform/dao/RowWriting.h"

#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Sqlite.h"
#include "platform/dao/storage/Types.h"

namespace dao::detail {

bool isTextType(int type)
{
    return type == dbText || type == dbMemo;
}

WritableTable::WritableTable(Database& db, const QString& name)
{
    if (!db.connection())
        raise(err::ObjectInvalid);
    connection = db.connection();
    connection->ensureWritable();
    table = connection->requireTable(name);
    writes = connection->tableWrites(table->name);
}

std::vector<bool> keyFields(const TableInfo& table)
{
    std::vector<bool> key(std::size_t(table.fields.size()), false);
    for (const IndexInfo& index : table.indexes) {
        // Other indexes accept Null, so their fields are not marked.
        if (!index.primary && !index.required)
            continue;
        for (const IndexField& f : index.fields) {
            const int field = table.fieldIndex(f.name);
            if (field >= 0)
                key[std::size_t(field)] = true;
        }
    }
    return key;
}

void checkTextFits(int type, int size, const QVariant& stored)
{
    if (type == dbText && stored.isValid() && !stored.isNull() && stored.toString().size() > size)
        raise(err::FieldTooSmall);
}

void stepToEnd(Connection& c, sqlite3_stmt* st)
{
    const int rc = c.stepWrite(st);
    // Reset before the result is judged, so that the statement can be bound and stepped again even
    // after an error is raised.
    sqlite3_reset(st);
    if (rc == SQLITE_DONE)
        return;
    if (isBusy(rc))
        c.raiseBusy(rc, st);
    raiseStatement(st, rc);
}

} // namespace dao::detail
