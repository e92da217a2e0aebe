/*
 * Keeps named, typed values as rows of MSysProperties, found by table, field and name, and hands
 * them out as handles on a shared state. An owner with a connection reads and writes the file; an
 * owner without one holds its states in a pending list, which storePendingProperties writes once
 * the connection is there. Lookups by name go through the connection's cache, while counting and
 * indexing query the file each time. A name not found among the user-defined properties is then
 * asked of the owner's builtin callback. Each write calls ensureWritable before its statement and
 * wrote after it.
 */
#include "platform/dao/Errors.h"
#include "platform/dao/Property.h"
#include "platform/dao/Sqlite.h"
#include "platform/dao/State.h"
#include "platform/dao/storage/Types.h"

namespace dao {

using namespace detail;

namespace {

QVariant readStored(int type, sqlite3_stmt* st, int column)
{
    // A property of undefined type reads back as an empty QVariant, whatever its Value column
    // holds: there is no type to decode it by.
    return type == dbUndefined ? QVariant() : fromStorage(type, st, column);
}

// The names as the property table compares them: ASCII letters in any case.
QString propertyKey(const QString& table, const QString& field, const QString& name)
{
    // The zero characters keep the three parts apart: without them table "ab" with field "c" and
    // table "a" with field "bc" would share one key.
    QString key = table + QChar(0) + field + QChar(0) + name;
    for (QChar& ch : key)
        if (ch.unicode() >= u'A' && ch.unicode() <= u'Z')
            ch = QChar(ch.unicode() + (u'a' - u'A'));
    return key;
}

// Every saved record has the bounds of its number fields checked against
// their properties: they are read from the file once, then kept until
// they may have changed.
std::shared_ptr<PropertyState> loadProperty(const std::shared_ptr<PropertyOwner>& owner, const QString& name)
{
    Connection& c = *owner->connection;
    QHash<QString, Connection::CachedProperty>& cache = c.propertyCache();
    const QString key = propertyKey(owner->table, owner->field, name);
    auto found = cache.constFind(key);
    if (found == cache.cend()) {
        CachedStatement st(c, QStringLiteral("SELECT Name, Type, Value FROM MSysProperties"
                                             " WHERE TableName=? AND FieldName=? AND Name=?"));
        bindStorage(st.get(), 1, owner->table);
        bindStorage(st.get(), 2, owner->field);
        bindStorage(st.get(), 3, name);
        Connection::CachedProperty read;
        if (st.step()) {
            read.found = true;
            // The name is kept as the file spells it: a lookup of "nomclair" that meets the row
            // "NomClair" gives a property named "NomClair".
            read.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
            read.type = sqlite3_column_int(st.get(), 1);
            read.value = readStored(read.type, st.get(), 2);
        }
        // A missing property is cached too, with found false, so asking again for a name the
        // object lacks runs no second query.
        found = cache.insert(key, read);
    }
    if (!found->found)
        return nullptr;
    // Each lookup builds a state of its own from the cached one: a value set through one handle
    // does not show in another handle fetched earlier.
    auto p = std::make_shared<PropertyState>();
    p->owner = owner;
    p->name = found->name;
    p->type = found->type;
    p->value = found->value;
    return p;
}

QVector<std::shared_ptr<PropertyState>> listProperties(const std::shared_ptr<PropertyOwner>& owner)
{
    // These are the pending states themselves, not copies: setting a value through one changes
    // what will be stored later.
    if (!owner->connection)
        return owner->pending;
    owner->connection->ensureOpen();
    QVector<std::shared_ptr<PropertyState>> list;
    CachedStatement st(*owner->connection, QStringLiteral("SELECT Name, Type, Value FROM MSysProperties"
                                                          " WHERE TableName=? AND FieldName=? ORDER BY Seq"));
    bindStorage(st.get(), 1, owner->table);
    bindStorage(st.get(), 2, owner->field);
    while (st.step()) {
        auto p = std::make_shared<PropertyState>();
        p->owner = owner;
        p->name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
        p->type = sqlite3_column_int(st.get(), 1);
        p->value = readStored(p->type, st.get(), 2);
        list.append(p);
    }
    return list;
}

// Needs an owner with a connection. It does not look for an existing row of the same name; Append
// does that before calling it.
void insertProperty(PropertyOwner& owner, const PropertyState& p)
{
    Connection& c = *owner.connection;
    c.ensureWritable();
    CachedStatement st(c, QStringLiteral("INSERT INTO MSysProperties(TableName, FieldName, Name, Type, Value)"
                                         " VALUES(?,?,?,?,?)"));
    bindStorage(st.get(), 1, owner.table);
    bindStorage(st.get(), 2, owner.field);
    bindStorage(st.get(), 3, p.name);
    sqlite3_bind_int(st.get(), 4, p.type);
    // An undefined type has no storage form to convert to, so the value is bound as it was given.
    bindStorage(st.get(), 5, p.type == dbUndefined ? p.value : toStorage(p.type, p.value));
    st.step();
    c.wrote();
}

} // namespace

namespace detail {

// The owner's connection must be set before this call. Rows go in in the order the properties were
// appended, which is the order enumeration gives back. The list is emptied only after the last
// insert, so a failure midway leaves it whole, including those already inserted.
void storePendingProperties(PropertyOwner& owner)
{
    for (const auto& p : owner.pending)
        insertProperty(owner, *p);
    owner.pending.clear();
}

// A null connection makes an owner whose properties stay pending. No builtin callback is set here:
// the caller sets it on the result if built-in names are to be found.
std::shared_ptr<PropertyOwner> makePropertyOwner(const std::shared_ptr<Connection>& connection,
                                                 const QString& table, const QString& field)
{
    auto owner = std::make_shared<PropertyOwner>();
    owner->connection = connection;
    owner->table = table;
    owner->field = field;
    return owner;
}

} // namespace detail

Property::Property() = default;

Property::Property(std::shared_ptr<PropertyState> state) : state_(std::move(state)) {}

QString Property::Name() const
{
    return state_ ? state_->name : QString();
}

int Property::Type() const
{
    return state_ ? state_->type : 0;
}

// Unlike Name and Type, which give an empty name and 0 on an empty handle, this raises.
QVariant Property::Value() const
{
    if (!state_)
        raise(err::ObjectInvalid);
    return state_->value;
}

void Property::SetValue(const QVariant& value)
{
    if (!state_)
        raise(err::ObjectInvalid);
    if (!state_->userDefined)
        raise(err::InvalidProperty);
    const QVariant stored = state_->type == dbUndefined ? value : toStorage(state_->type, value);
    // A property not yet stored skips the file: only its state changes, and the later insert takes
    // the value from there.
    if (state_->owner && state_->owner->connection) {
        PropertyOwner& owner = *state_->owner;
        owner.connection->ensureWritable();
        CachedStatement st(*owner.connection, QStringLiteral("UPDATE MSysProperties SET Value=?"
                                                             " WHERE TableName=? AND FieldName=? AND Name=?"));
        bindStorage(st.get(), 1, stored);
        bindStorage(st.get(), 2, owner.table);
        bindStorage(st.get(), 3, owner.field);
        bindStorage(st.get(), 4, state_->name);
        st.step();
        // SQLite counts the rows matched, even when the new value equals the old. Zero therefore
        // means the row is gone, deleted since this handle was read.
        if (sqlite3_changes(owner.connection->handle()) == 0)
            raise(err::PropertyNotFound, state_->name);
        owner.connection->wrote();
    }
    // Set last, so that a failed write leaves the handle with its former value. It keeps the value
    // as passed, not its converted form.
    state_->value = value;
}

bool Property::IsUserDefined() const
{
    return state_ && state_->userDefined;
}

Properties::Properties() = default;

Properties::Properties(std::shared_ptr<PropertyOwner> owner) : owner_(std::move(owner)) {}

int Properties::Count() const
{
    return owner_ ? int(listProperties(owner_).size()) : 0;
}

Property Properties::operator[](int index) const
{
    if (!owner_)
        raise(err::ItemNotFound);
    // The whole list is read again at each call, so a loop by index runs one query per step, and
    // an index may name another property after a deletion.
    const auto list = listProperties(owner_);
    if (index < 0 || index >= list.size())
        raise(err::ItemNotFound);
    return Property(list[index]);
}

Property Properties::operator[](const QString& name) const
{
    if (!owner_)
        raise(err::PropertyNotFound, name);
    if (owner_->connection) {
        owner_->connection->ensureOpen();
        if (auto p = loadProperty(owner_, name))
            return Property(p);
    } else {
        for (const auto& p : owner_->pending)
            if (p->name.compare(name, Qt::CaseInsensitive) == 0)
                return Property(p);
    }
    QVariant value;
    int type = 0;
    // Asked last: a user-defined property hides a built-in one of the same name. The state made
    // here has no owner and is marked not user-defined, which makes SetValue refuse it.
    if (owner_->builtin && owner_->builtin(name, &value, &type)) {
        auto p = std::make_shared<PropertyState>();
        p->name = name;
        p->type = type;
        p->value = value;
        p->userDefined = false;
        return Property(p);
    }
    raise(err::PropertyNotFound, name);
}

// The same search as the lookup, without raising for a missing property:
// callers ask this of every column of a list as it opens.
bool Properties::Contains(const QString& name) const
{
    if (!owner_)
        return false;
    if (owner_->connection) {
        owner_->connection->ensureOpen();
        if (loadProperty(owner_, name))
            return true;
    } else {
        for (const auto& p : owner_->pending)
            if (p->name.compare(name, Qt::CaseInsensitive) == 0)
                return true;
    }
    QVariant value;
    int type = 0;
    return owner_->builtin && owner_->builtin(name, &value, &type);
}

void Properties::Append(const Property& property)
{
    if (!owner_ || !property.state())
        raise(err::ObjectInvalid);
    const auto& p = property.state();
    // Trimmed for this check only: a name of blanks is refused, but " A" is stored with its space.
    if (p->name.trimmed().isEmpty())
        raise(err::InvalidName, p->name);
    if (owner_->connection) {
        // Only user-defined properties are compared, so a name the builtin callback answers to can
        // still be appended.
        if (loadProperty(owner_, p->name))
            raise(err::PropertyExists);
        insertProperty(*owner_, *p);
    } else {
        for (const auto& q : owner_->pending)
            if (q->name.compare(p->name, Qt::CaseInsensitive) == 0)
                raise(err::PropertyExists);
        // The list shares the caller's state, so a value set through the caller's handle before
        // storing is the one stored.
        owner_->pending.append(p);
    }
    // Attached only after the insert succeeded; from here SetValue on the caller's handle writes
    // to this owner's row.
    p->owner = owner_;
}

void Properties::Delete(const QString& name)
{
    if (!owner_)
        raise(err::ItemNotFound);
    if (!owner_->connection) {
        for (int i = 0; i < owner_->pending.size(); ++i) {
            if (owner_->pending[i]->name.compare(name, Qt::CaseInsensitive) == 0) {
                owner_->pending.remove(i);
                return;
            }
        }
        raise(err::ItemNotFound);
    }
    owner_->connection->ensureWritable();
    CachedStatement st(*owner_->connection, QStringLiteral("DELETE FROM MSysProperties"
                                                           " WHERE TableName=? AND FieldName=? AND Name=?"));
    bindStorage(st.get(), 1, owner_->table);
    bindStorage(st.get(), 2, owner_->field);
    bindStorage(st.get(), 3, name);
    st.step();
    // Built-in properties have no row, so deleting one ends here as not found.
    if (sqlite3_changes(owner_->connection->handle()) == 0)
        raise(err::ItemNotFound);
    owner_->connection->wrote();
}

// Nothing to reload: no list is kept between calls.
void Properties::Refresh() {}

PropertyLookups::PropertyLookups(const Properties& any)
{
    if (any.owner() && any.owner()->connection) {
        // Holding the connection itself lets the destructor release the same one it held, even if
        // the owner is gone by then. For a pending owner it stays null and both ends do nothing.
        connection_ = any.owner()->connection;
        connection_->holdPropertyVersion();
    }
}

PropertyLookups::~PropertyLookups()
{
    if (connection_)
        connection_->releasePropertyVersion();
}

} // namespace dao
