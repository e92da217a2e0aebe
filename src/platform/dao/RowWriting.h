#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

struct sqlite3_stmt;

namespace dao {
class Database;
}

namespace dao::detail {

class Connection;
struct TableInfo;

// What the writers of rows without a recordset (RowWriter, RowUpdater)
// share.

bool isTextType(int type);

// The connection and table a writer works on, and the table's write
// counter. 3420 closed database, 3027 read-only one, 3078 no such table.
struct WritableTable {
    WritableTable(Database& db, const QString& table);
    std::shared_ptr<Connection> connection;
    std::shared_ptr<TableInfo> table;
    quint32* writes = nullptr;
};

// For each field of the table: whether a primary or required index holds it.
std::vector<bool> keyFields(const TableInfo& table);

// 3163 a stored text longer than its text field.
void checkTextFits(int type, int size, const QVariant& stored);

// Steps a writing statement once and resets it; the engine's error (a lock
// conflict as one) when it does not end.
void stepToEnd(Connection& c, sqlite3_stmt* st);

} // namespace dao::detail
