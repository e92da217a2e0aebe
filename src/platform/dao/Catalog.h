#pragma once

#include <functional>

#include <QHash>
#include <QString>
#include <QVector>
#include <memory>
#include <sqlite3.h>

#include "platform/dao/Sqlite.h"

// What the layer knows of each table: the engine's declared types, sizes and
// index names, kept in system tables of the file beside SQLite's own schema.
namespace dao::detail {

struct FieldInfo {
    QString name;
    int type = 0;
    int size = 0;
    int attributes = 0;
    bool required = false;
    bool allowZeroLength = false;
    QString defaultValue;
    int ordinal = 0;
};

struct IndexField {
    QString name;
    bool descending = false;
};

struct IndexInfo {
    QString name;
    bool primary = false;
    bool unique = false;
    bool required = false;
    bool ignoreNulls = false;
    QVector<IndexField> fields;
};

// The SELECT texts a table record set reads one table with, built at its
// first opening and kept with the definition: a schema change gives a new
// definition, which starts without them.
struct TableSelects {
    QString all; // rowid and every column
    QString row; // `all` of one rowid
    // By index number (-1 for none), as a record set opens, no column
    // asked for yet.
    struct Order {
        QString forward;
        QString backward;
        QString head;
        QVector<int> readColumns;
        std::shared_ptr<const QVector<bool>> readMask;
        QVector<QString> equal; // of a seek, by number of keys
    };
    QHash<int, std::shared_ptr<Order>> orders;
};

struct TableInfo {
    QString name;
    QVector<FieldInfo> fields;
    QVector<IndexInfo> indexes;
    int counterField = -1;     // the column that is SQLite's rowid, or -1
    mutable std::shared_ptr<TableSelects> selects;
    int fieldIndex(const QString& fieldName) const;   // -1 when missing
    int indexIndex(const QString& indexName) const;
};

// System tables of our files (left out of TableDefs).
bool isSystemTable(const QString& name);
void createSystemTables(sqlite3* db);

// The table of that name, whatever its case; bound to the name at place 1.
// Loading a table and asking whether it exists find the same tables.
inline const QString kTableByNameSql =
    QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE");

// Reads a table's definition through statements `prepare` gives; null when
// the table does not exist.
std::shared_ptr<TableInfo> loadTable(const std::function<Statement(const QString& sql)>& prepare, const QString& name);
QStringList tableNames(sqlite3* db);   // user tables, in creation order

// DDL of our tables, written to the file with their metadata.
QString sqliteType(int type);
QString sqliteIndexName(const QString& table, const QString& index);
void createTable(sqlite3* db, const TableInfo& table);
void addField(sqlite3* db, const QString& table, const FieldInfo& field);
void dropField(sqlite3* db, const TableInfo& table, const QString& field);
void createIndex(sqlite3* db, const QString& table, const IndexInfo& index);
void dropIndex(sqlite3* db, const QString& table, const QString& index);
void dropTable(sqlite3* db, const QString& table);
void renameTable(sqlite3* db, const QString& from, const QString& to);
void renameField(sqlite3* db, const QString& table, const QString& from, const QString& to);
void updateFieldInfo(sqlite3* db, const QString& table, const FieldInfo& field);
// The text of a default value written as one quoted literal ("a""b" is a"b);
// false for anything else.
bool textLiteral(const QString& defaultValue, QString* text);
// Runs statements as one unit; rolled back on error.
void execAll(sqlite3* db, const QString& sql);

} // namespace dao::detail
