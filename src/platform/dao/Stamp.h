#pragma once

#include <QString>
#include <QtGlobal>

namespace dao {

class Database;

// What a copy of a table's rows kept in memory is checked against: it
// changes whenever the rows of the table or the tables of the file may have
// changed, by this connection (a rolled-back write included) or another.
struct TableStamp {
    quint64 rows = 0;
    quint64 schema = 0;
    bool operator==(const TableStamp&) const = default;
};

TableStamp StampOf(const Database& db, const QString& table);

} // namespace dao
