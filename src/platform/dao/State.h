#pragma once

#include "platform/dao/Catalog.h"
#include "platform/dao/Connection.h"
#include "platform/dao/Field.h"
#include "platform/dao/Index.h"
#include "platform/dao/Property.h"

#include <QVector>
#include <functional>
#include <memory>

// The shared state behind the handle classes of the schema.
namespace dao::detail {

class Cursor;

// Whose properties: the database (table and field empty), a table, or a
// field. Without a connection the object is not stored yet and its
// properties wait in `pending`.
struct PropertyOwner {
    std::shared_ptr<Connection> connection;
    QString table;
    QString field;
    QVector<std::shared_ptr<PropertyState>> pending;
    // Built-in properties by name; returns false when there is none.
    std::function<bool(const QString& name, QVariant* value, int* type)> builtin;
};

struct PropertyState {
    std::shared_ptr<PropertyOwner> owner;   // set once appended
    std::shared_ptr<PropertyOwner> creator; // the object that made it
    QString name;
    int type = 0;
    QVariant value;
    bool userDefined = true;
};

// Writes the pending properties of an owner once it is stored.
void storePendingProperties(PropertyOwner& owner);

struct FieldState {
    enum Kind { Table, IndexField, RelationField, Column } kind = Table;
    FieldInfo info;
    bool descending = false;           // index field
    QString foreignName;               // relation field
    std::weak_ptr<struct TableDefState> table;  // stored table of a schema field
    std::shared_ptr<Cursor> cursor;    // recordset column
    int column = -1;
    std::shared_ptr<PropertyOwner> properties;
};

struct FieldsState {
    enum Kind { Table, IndexFields, RelationFields, Columns } kind = Table;
    std::weak_ptr<struct TableDefState> table;
    std::shared_ptr<Cursor> cursor;
    QVector<Field> items;
};

struct IndexState {
    IndexInfo info;
    std::shared_ptr<FieldsState> fields;
    std::weak_ptr<struct TableDefState> table;
    bool stored = false;
};

// The collection keeps its table alive, as the handles of the engine do.
struct IndexesState {
    std::shared_ptr<struct TableDefState> table;
};

struct TableDefState : std::enable_shared_from_this<TableDefState> {
    std::shared_ptr<Connection> connection;   // null until appended
    QString name;
    std::shared_ptr<FieldsState> fields;
    QVector<Index> indexes;
    std::shared_ptr<PropertyOwner> properties;
    bool stored() const { return connection != nullptr; }
    // Reloads fields and indexes of a stored table from the file.
    // From the connection's description of the table, or `info` when the
    // caller holds it already.
    void reload(std::shared_ptr<TableInfo> info = nullptr);
};

std::shared_ptr<TableDefState> makeTableDef(const std::shared_ptr<Connection>& connection, const QString& name,
                                            std::shared_ptr<TableInfo> info = nullptr);
Field makeSchemaField(const FieldInfo& info, const std::shared_ptr<TableDefState>& table);
std::shared_ptr<PropertyOwner> makePropertyOwner(const std::shared_ptr<Connection>& connection,
                                                 const QString& table, const QString& field);

struct TableDefsState {
    std::shared_ptr<Connection> connection;
};

struct RelationState {
    std::shared_ptr<Connection> connection;   // null until appended
    QString name;
    QString table;
    QString foreignTable;
    int attributes = 0;
    std::shared_ptr<FieldsState> fields;
};

struct RelationsState {
    std::shared_ptr<Connection> connection;
};

} // namespace dao::detail
