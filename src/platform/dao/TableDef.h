#pragma once

#include "platform/dao/Field.h"
#include "platform/dao/Index.h"
#include "platform/dao/Property.h"

#include <QString>
#include <memory>

namespace dao {

namespace detail {
struct TableDefState;
struct TableDefsState;
} // namespace detail

// The definition of a table. Made with Database::CreateTableDef and stored
// by TableDefs().Append, or read from TableDefs(); changes to the fields,
// indexes and properties of a stored one take effect at once.
class TableDef {
public:
    TableDef();
    QString Name() const;
    void SetName(const QString& name);        // renames a stored table
    int Attributes() const;
    long long RecordCount() const;
    bool Updatable() const;
    dao::Fields Fields() const;
    dao::Indexes Indexes() const;
    dao::Properties Properties() const;

    Field CreateField(const QString& name, int type = 0, int size = 0) const;
    dao::Index CreateIndex(const QString& name) const;
    Property CreateProperty(const QString& name, int type, const QVariant& value = {}) const;

    bool IsValid() const { return state_ != nullptr; }
    explicit TableDef(std::shared_ptr<detail::TableDefState> state);
    const std::shared_ptr<detail::TableDefState>& state() const { return state_; }

private:
    std::shared_ptr<detail::TableDefState> state_;
};

// The tables of a database, system tables left out.
class TableDefs {
public:
    TableDefs();
    int Count() const;
    TableDef operator[](int index) const;             // 3265 out of range
    TableDef operator[](const QString& name) const;   // 3265 when missing
    bool Contains(const QString& name) const;
    void Append(const TableDef& table);               // 3010 when it exists
    void Delete(const QString& name);                 // 3265 missing, 3009 in use elsewhere
    void Refresh();

    explicit TableDefs(std::shared_ptr<detail::TableDefsState> state);

private:
    std::shared_ptr<detail::TableDefsState> state_;
};

} // namespace dao
