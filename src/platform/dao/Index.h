#pragma once

#include "platform/dao/Field.h"
#include "platform/dao/Property.h"

#include <QString>
#include <memory>

namespace dao {

namespace detail {
struct IndexState;
struct IndexesState;
} // namespace detail

// An index of a table: its fields in order (each ascending, or descending
// with the field attribute dbDescending). The primary one is named
// "PrimaryKey" by convention of the table declarations.
class Index {
public:
    Index();
    QString Name() const;
    void SetName(const QString& name);
    bool Primary() const;
    void SetPrimary(bool primary);
    bool Unique() const;
    void SetUnique(bool unique);
    bool Required() const;
    void SetRequired(bool required);
    bool IgnoreNulls() const;
    void SetIgnoreNulls(bool ignore);
    bool Foreign() const;
    dao::Fields Fields() const;
    // A field of this index (append it to Fields()).
    Field CreateField(const QString& name, int attributes = 0) const;
    dao::Properties Properties() const;

    bool IsValid() const { return state_ != nullptr; }
    explicit Index(std::shared_ptr<detail::IndexState> state);
    const std::shared_ptr<detail::IndexState>& state() const { return state_; }

private:
    std::shared_ptr<detail::IndexState> state_;
};

class Indexes {
public:
    Indexes();
    int Count() const;
    Index operator[](int index) const;              // 3265 out of range
    Index operator[](const QString& name) const;    // 3265 when missing
    bool Contains(const QString& name) const;
    // On a stored table: creates the index at once (3022 when the rows
    // already break its uniqueness, 3283 for a second primary index).
    void Append(const Index& index);
    void Delete(const QString& name);
    void Refresh();

    explicit Indexes(std::shared_ptr<detail::IndexesState> state);
    const std::shared_ptr<detail::IndexesState>& state() const { return state_; }

private:
    std::shared_ptr<detail::IndexesState> state_;
};

} // namespace dao
