#pragma once

#include "platform/dao/Field.h"

#include <QString>
#include <memory>

namespace dao {

namespace detail {
struct RelationState;
struct RelationsState;
} // namespace detail

// A relation between a primary table (`Table`) and a foreign table
// (`ForeignTable`): each field pairs a `Name` of the primary table with a
// `ForeignName` of the foreign one. Kept in a system table of the file; the
// layer enforces it unless dbRelationDontEnforce.
class Relation {
public:
    Relation();
    QString Name() const;
    QString Table() const;
    void SetTable(const QString& table);
    QString ForeignTable() const;
    void SetForeignTable(const QString& table);
    int Attributes() const;
    void SetAttributes(int attributes);
    dao::Fields Fields() const;
    Field CreateField(const QString& name) const;

    bool IsValid() const { return state_ != nullptr; }
    explicit Relation(std::shared_ptr<detail::RelationState> state);
    const std::shared_ptr<detail::RelationState>& state() const { return state_; }

private:
    std::shared_ptr<detail::RelationState> state_;
};

// The relations of a database, in the order they were created.
class Relations {
public:
    Relations();
    int Count() const;
    Relation operator[](int index) const;             // 3265 out of range
    Relation operator[](const QString& name) const;   // 3265 when missing
    bool Contains(const QString& name) const;
    void Append(const Relation& relation);            // 3012 when the name exists
    void Delete(const QString& name);
    void Refresh();

    explicit Relations(std::shared_ptr<detail::RelationsState> state);

private:
    std::shared_ptr<detail::RelationsState> state_;
};

} // namespace dao
