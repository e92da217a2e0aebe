#pragma once

#include <QString>
#include <QVariant>
#include <memory>

namespace dao {

namespace detail {
struct PropertyState;
struct PropertyOwner;
class Connection;
} // namespace detail

// A property of a database, table, field or index. User-defined ones
// (`NomClair`, `ZUVFormat`, "AccessVersion", ...) live in a system table of
// the file; built-in ones (Name, Type, Size, ...) are read through the object.
class Property {
public:
    Property();
    QString Name() const;
    int Type() const;
    QVariant Value() const;
    // Writes through to the file when the property belongs to a stored object.
    void SetValue(const QVariant& value);
    bool IsUserDefined() const;
    bool IsValid() const { return state_ != nullptr; }

    explicit Property(std::shared_ptr<detail::PropertyState> state);
    const std::shared_ptr<detail::PropertyState>& state() const { return state_; }

private:
    std::shared_ptr<detail::PropertyState> state_;
};

// The properties of one object. Enumeration lists the user-defined ones in
// creation order; lookup by name also finds the built-in ones.
class Properties {
public:
    Properties();
    int Count() const;
    Property operator[](int index) const;                // 3265 out of range
    Property operator[](const QString& name) const;      // 3270 when missing
    bool Contains(const QString& name) const;
    void Append(const Property& property);               // 3367 when it exists
    void Delete(const QString& name);                    // 3265 when missing
    void Refresh();

    explicit Properties(std::shared_ptr<detail::PropertyOwner> owner);
    const std::shared_ptr<detail::PropertyOwner>& owner() const { return owner_; }

private:
    std::shared_ptr<detail::PropertyOwner> owner_;
};

// While one lives, the property lookups of the connection that `any`
// belongs to ask the file once whether another workstation changed
// something, not at each lookup: a loop over a table's fields makes one
// query of the file, where each check is a lock taken and given back.
class PropertyLookups {
public:
    explicit PropertyLookups(const Properties& any);
    ~PropertyLookups();
    PropertyLookups(const PropertyLookups&) = delete;
    PropertyLookups& operator=(const PropertyLookups&) = delete;

private:
    std::shared_ptr<detail::Connection> connection_;
};

} // namespace dao
