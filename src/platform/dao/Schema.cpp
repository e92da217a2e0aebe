/*
 * Presents tables, fields and indexes as light handles over shared state, and turns changes to
 * their collections into changes of the database. A definition not yet stored lives in memory
 * only, and appending or deleting its fields and indexes just edits lists. TableDefs::Append
 * creates the table from those lists and hands the definition its connection; from then on the
 * same calls alter the database first and the lists after. reload() rebuilds the lists from the
 * connection's table information, so that information must be refreshed before it runs. One Fields
 * type serves tables, indexes and query columns, told apart by the kind in its state.
 */
#include "platform/dao/Cursor.h"
#include "platform/dao/Errors.h"
#include "platform/dao/RetoldError.h"
#include "platform/dao/Sqlite.h"
#include "platform/dao/State.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/storage/Types.h"

namespace dao {

using namespace detail;

namespace detail {

// `table` may be null, for a field not yet in a table. Its property owner then has no connection,
// and Fields::Append or TableDefs::Append fills it in before storing the properties.
Field makeSchemaField(const FieldInfo& info, const std::shared_ptr<TableDefState>& table)
{
    auto f = std::make_shared<FieldState>();
    f->kind = FieldState::Table;
    f->info = info;
    f->table = table;
    f->properties = makePropertyOwner(table && table->stored() ? table->connection : nullptr,
                                      table ? table->name : QString(), info.name);
    return Field(f);
}

namespace {

// The engine's rule for the name of a column: 64 characters at most, no
// leading space, no control character and none of . ! ` [ ].
bool validColumnName(const QString& name)
{
    if (name.trimmed().isEmpty() || name.size() > 64 || name.startsWith(QLatin1Char(' ')))
        return false;
    // 32 is the space, so spaces inside a name pass, while a tab (9) or a line feed (10) is
    // refused.
    for (const QChar c : name)
        if (c.unicode() < 32 || QStringLiteral(".!`[]").contains(c))
            return false;
    return true;
}

// The fields of an index carry only a name and a direction. `stored` decides whether the setters
// of Index still accept changes.
Index makeIndex(const IndexInfo& info, const std::shared_ptr<TableDefState>& table, bool stored)
{
    auto s = std::make_shared<IndexState>();
    s->info = info;
    s->table = table;
    s->stored = stored;
    s->fields = std::make_shared<FieldsState>();
    s->fields->kind = FieldsState::IndexFields;
    for (const auto& f : info.fields) {
        auto fs = std::make_shared<FieldState>();
        fs->kind = FieldState::IndexField;
        fs->info.name = f.name;
        fs->descending = f.descending;
        s->fields->items.append(Field(fs));
    }
    return Index(s);
}

} // namespace

// Without `info` the table is looked up by the current name. The name is then taken from what was
// found, so it has the spelling of the database. Field and Index handles taken earlier keep their
// old state and are no longer in the lists.
void TableDefState::reload(std::shared_ptr<TableInfo> info)
{
    if (!info)
        info = connection->requireTable(name);
    name = info->name;
    // Emptied, not replaced: a Fields handed out earlier points to this same object and sees the
    // new items.
    fields->items.clear();
    for (const auto& f : info->fields)
        fields->items.append(makeSchemaField(f, shared_from_this()));
    indexes.clear();
    for (const auto& index : info->indexes)
        indexes.append(makeIndex(index, shared_from_this(), true));
}

// A null connection gives a definition with empty lists, to be filled in memory. The state must
// already be owned by a shared_ptr when reload() runs, because reload() calls shared_from_this().
std::shared_ptr<TableDefState> makeTableDef(const std::shared_ptr<Connection>& connection, const QString& name,
                                            std::shared_ptr<TableInfo> info)
{
    auto t = std::make_shared<TableDefState>();
    t->connection = connection;
    t->name = name;
    t->fields = std::make_shared<FieldsState>();
    t->fields->kind = FieldsState::Table;
    t->fields->table = t;
    t->properties = makePropertyOwner(connection, name, QString());
    if (connection)
        t->reload(std::move(info));
    return t;
}

} // namespace detail

namespace {

// Refuses an empty handle and a closed database. A definition in memory has no connection, so
// there is nothing more to check for it.
TableDefState& tableOf(const std::shared_ptr<TableDefState>& s)
{
    if (!s)
        raise(err::ObjectInvalid);
    if (s->connection)
        s->connection->ensureOpen();
    return *s;
}

} // namespace

// Fields ------------------------------------------------------------------

Fields::Fields() = default;

Fields::Fields(std::shared_ptr<FieldsState> state) : state_(std::move(state)) {}

// An empty handle counts 0 instead of raising. For query columns the cursor gives the number, not
// the items.
int Fields::Count() const
{
    if (!state_)
        return 0;
    if (state_->kind == FieldsState::Columns)
        return int(state_->cursor->columns().size());
    return int(state_->items.size());
}

Field Fields::operator[](int index) const
{
    if (!state_ || index < 0 || index >= Count())
        raise(err::ItemNotFound);
    return state_->items[index];
}

Field Fields::operator[](const QString& name) const
{
    if (state_) {
        if (state_->kind == FieldsState::Columns) {
            // The cursor's position is used on `items`, so both must list the columns in the same
            // order.
            const int i = state_->cursor->columnIndex(name);
            if (i >= 0)
                return state_->items[i];
        } else {
            for (const auto& f : state_->items)
                if (f.Name().compare(name, Qt::CaseInsensitive) == 0)
                    return f;
        }
    }
    raise(err::ItemNotFound);
}

bool Fields::Contains(const QString& name) const
{
    if (!state_)
        return false;
    if (state_->kind == FieldsState::Columns)
        return state_->cursor->columnIndex(name) >= 0;
    for (const auto& f : state_->items)
        if (f.Name().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Query columns take no additions. A field of an index needs only a name that is not blank and is
// simply listed; a field of a table must have a valid column name and a type, and is given a size
// and an ordinal where these are lacking.
void Fields::Append(const Field& field)
{
    if (!state_ || !field.state())
        raise(err::ObjectInvalid);
    if (state_->kind == FieldsState::Columns)
        raise(err::OperationNotSupported);
    if (state_->kind == FieldsState::Table ? !validColumnName(field.Name()) : field.Name().trimmed().isEmpty())
        raise(err::InvalidName, field.Name());
    if (Contains(field.Name()))
        raise(state_->kind == FieldsState::Table ? err::FieldDefinedTwice : err::ObjectExists, field.Name());
    if (state_->kind != FieldsState::Table) {
        state_->items.append(field);
        return;
    }
    // This is the state the caller's Field shares, so the size and ordinal settled here show there
    // too. A text size of 0 becomes 50 and one of 300 becomes 255.
    auto& fs = *field.state();
    if (fs.info.type == dbText && (fs.info.size <= 0 || fs.info.size > 255))
        fs.info.size = fs.info.size <= 0 ? 50 : 255;
    if (fs.info.type == 0)
        raise(err::InvalidArgument);
    auto table = state_->table.lock();
    if (!fs.info.ordinal) {
        // After the last one, whatever the order and the gaps of earlier deletions.
        int next = int(state_->items.size());
        // With ordinals 1, 2 and 7 the count gives 3, but 7 + 1 raises it to 8, so the new field
        // comes last.
        for (const auto& f : state_->items)
            next = qMax(next, f.state()->info.ordinal + 1);
        fs.info.ordinal = next;
    }
    if (table && table->stored()) {
        table->connection->ensureWritable();
        table->connection->changeSchema([&] { addField(table->connection->handle(), table->name, fs.info); });
        // The owner must know its connection, table and field before the properties set on the
        // loose field can be stored.
        fs.properties->connection = table->connection;
        fs.properties->table = table->name;
        fs.properties->field = fs.info.name;
        storePendingProperties(*fs.properties);
    }
    // Reached only once the database has taken the field, so an error there leaves the collection
    // as it was.
    fs.table = table;
    state_->items.append(field);
}

void Fields::Delete(const QString& name)
{
    if (!state_ || !Contains(name))
        raise(err::ItemNotFound);
    if (state_->kind == FieldsState::Columns)
        raise(err::OperationNotSupported);
    auto table = state_->table.lock();
    // The column is dropped from a stored table before it leaves the list, so a failed drop keeps
    // both in step. Fields of an index or of a definition in memory are only unlisted.
    if (state_->kind == FieldsState::Table && table && table->stored()) {
        table->connection->ensureWritable();
        auto info = table->connection->requireTable(table->name);
        table->connection->changeSchema([&] { dropField(table->connection->handle(), *info, name); });
    }
    for (int i = 0; i < state_->items.size(); ++i)
        if (state_->items[i].Name().compare(name, Qt::CaseInsensitive) == 0) {
            state_->items.remove(i);
            break;
        }
}

void Fields::Refresh()
{
    // Anything but the fields of a stored table is left alone: a definition in memory has no other
    // source to be read from.
    auto table = state_ ? state_->table.lock() : nullptr;
    if (state_ && state_->kind == FieldsState::Table && table && table->stored())
        table->reload();
}

// Index -------------------------------------------------------------------

Index::Index() = default;

Index::Index(std::shared_ptr<IndexState> state) : state_(std::move(state)) {}

namespace {

IndexState& indexOf(const std::shared_ptr<IndexState>& s)
{
    if (!s)
        raise(err::ObjectInvalid);
    return *s;
}

// An index already in the database cannot be altered through its setters; changing it means
// deleting it and appending another.
void ensureChangeable(const IndexState& s)
{
    if (s.stored)
        raise(err::InvalidProperty);
}

} // namespace

QString Index::Name() const { return indexOf(state_).info.name; }
// The argument is evaluated first, so indexOf() has refused an empty handle before state_ is
// dereferenced. The other setters rely on the same order.
void Index::SetName(const QString& name) { ensureChangeable(indexOf(state_)); state_->info.name = name; }
bool Index::Primary() const { return indexOf(state_).info.primary; }
void Index::SetPrimary(bool primary) { ensureChangeable(indexOf(state_)); state_->info.primary = primary; }
// A primary key counts as unique whatever its own flag says, so SetUnique(false) has no visible
// effect on one. Required() follows the same rule.
bool Index::Unique() const { return indexOf(state_).info.unique || state_->info.primary; }
void Index::SetUnique(bool unique) { ensureChangeable(indexOf(state_)); state_->info.unique = unique; }
bool Index::Required() const { return indexOf(state_).info.required || state_->info.primary; }
void Index::SetRequired(bool required) { ensureChangeable(indexOf(state_)); state_->info.required = required; }
bool Index::IgnoreNulls() const { return indexOf(state_).info.ignoreNulls; }
void Index::SetIgnoreNulls(bool ignore) { ensureChangeable(indexOf(state_)); state_->info.ignoreNulls = ignore; }
bool Index::Foreign() const { return false; }

// Hands out the index's own field list, not a copy: fields appended to it are the ones
// Indexes::Append later reads.
dao::Fields Index::Fields() const
{
    return dao::Fields(indexOf(state_).fields);
}

// The field belongs to no index until it is appended to Fields(). Of `attributes` only the
// dbDescending bit is used.
Field Index::CreateField(const QString& name, int attributes) const
{
    auto fs = std::make_shared<FieldState>();
    fs->kind = FieldState::IndexField;
    fs->info.name = name;
    fs->descending = attributes & dbDescending;
    return Field(fs);
}

dao::Properties Index::Properties() const
{
    auto owner = makePropertyOwner(nullptr, QString(), QString());
    // The properties answer from a copy of the index's settings, so a collection taken before a
    // setter runs goes on giving the old values.
    const IndexInfo info = indexOf(state_).info;
    owner->builtin = [info](const QString& name, QVariant* value, int* type) {
        *type = dbBoolean;
        if (name.compare(QLatin1String("Primary"), Qt::CaseInsensitive) == 0)
            *value = info.primary;
        else if (name.compare(QLatin1String("Unique"), Qt::CaseInsensitive) == 0)
            *value = info.unique || info.primary;
        else if (name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) {
            *type = dbText;
            *value = info.name;
        } else
            return false;
        return true;
    };
    return dao::Properties(owner);
}

Indexes::Indexes() = default;

Indexes::Indexes(std::shared_ptr<IndexesState> state) : state_(std::move(state)) {}

namespace {

TableDefState& indexesTable(const std::shared_ptr<IndexesState>& s)
{
    if (!s)
        raise(err::ObjectInvalid);
    return tableOf(s->table);
}

} // namespace

int Indexes::Count() const
{
    return int(indexesTable(state_).indexes.size());
}

Index Indexes::operator[](int index) const
{
    auto& t = indexesTable(state_);
    if (index < 0 || index >= t.indexes.size())
        raise(err::ItemNotFound);
    return t.indexes[index];
}

Index Indexes::operator[](const QString& name) const
{
    for (const auto& index : indexesTable(state_).indexes)
        if (index.Name().compare(name, Qt::CaseInsensitive) == 0)
            return index;
    raise(err::ItemNotFound);
}

bool Indexes::Contains(const QString& name) const
{
    for (const auto& index : indexesTable(state_).indexes)
        if (index.Name().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The name must be new and a second primary key is refused, both before the database is touched.
void Indexes::Append(const Index& index)
{
    auto& t = indexesTable(state_);
    if (!index.state())
        raise(err::ObjectInvalid);
    auto& is = *index.state();
    if (Contains(is.info.name))
        raise(err::ObjectExists, is.info.name);
    if (is.info.primary)
        for (const auto& other : t.indexes)
            if (other.Primary())
                raise(err::PrimaryKeyExists);
    // The definition's own field list is rebuilt from the Fields collection, where the caller put
    // the fields, since createIndex() works from `info`.
    is.info.fields.clear();
    for (const auto& f : is.fields->items) {
        // A table without fields yet lets the index through unchecked, so an index may be appended
        // before the fields it names. TableDefs::Append checks the names again when the table is
        // created.
        if (!t.fields->items.isEmpty()) {
            bool found = false;
            for (const auto& tf : t.fields->items)
                found = found || tf.Name().compare(f.Name(), Qt::CaseInsensitive) == 0;
            if (!found)
                raise(err::ItemNotFound);
        }
        is.info.fields.append({f.Name(), f.state()->descending});
    }
    if (is.info.fields.isEmpty())
        raise(err::InvalidArgument);
    // `stored` is set only after the index exists, and from then on its setters refuse changes. In
    // a definition in memory the index stays open to them.
    if (t.stored()) {
        t.connection->ensureWritable();
        createIndex(t.connection->handle(), t.name, is.info);
        t.connection->schemaChanged();
        is.stored = true;
    }
    is.table = t.weak_from_this();
    t.indexes.append(index);
}

void Indexes::Delete(const QString& name)
{
    auto& t = indexesTable(state_);
    for (int i = 0; i < t.indexes.size(); ++i) {
        if (t.indexes[i].Name().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // The database is changed first, using the listed name rather than the caller's, which may
        // differ in case. If that raises, the index stays in the list.
        if (t.stored()) {
            t.connection->ensureWritable();
            dropIndex(t.connection->handle(), t.name, t.indexes[i].Name());
            t.connection->schemaChanged();
        }
        t.indexes.remove(i);
        return;
    }
    raise(err::ItemNotFound);
}

void Indexes::Refresh()
{
    auto& t = indexesTable(state_);
    if (t.stored())
        t.reload();
}

// TableDef ----------------------------------------------------------------

TableDef::TableDef() = default;

TableDef::TableDef(std::shared_ptr<TableDefState> state) : state_(std::move(state)) {}

QString TableDef::Name() const { return tableOf(state_).name; }

void TableDef::SetName(const QString& name)
{
    auto& t = tableOf(state_);
    if (t.stored()) {
        t.connection->ensureWritable();
        // A new name that differs only in case finds the table itself, so it is let through:
        // Orders may become ORDERS.
        if (t.connection->table(name) && name.compare(t.name, Qt::CaseInsensitive) != 0)
            raise(err::TableExists, name);
        renameTable(t.connection->handle(), t.name, name);
        // The order matters: the old schema information is dropped and t.name is changed before
        // reload(), which looks the table up by that name.
        t.connection->schemaChanged();
        t.properties->table = name;
        t.name = name;
        t.reload();
        return;
    }
    t.name = name;
}

int TableDef::Attributes() const
{
    return 0;
}

// Counts the rows anew at each call, so a loop should keep the result. A definition in memory has
// 0.
long long TableDef::RecordCount() const
{
    auto& t = tableOf(state_);
    if (!t.stored())
        return 0;
    CachedStatement st(*t.connection, QStringLiteral("SELECT count(*) FROM ") + quoteIdentifier(t.name));
    return st.step() ? sqlite3_column_int64(st.get(), 0) : 0;
}

// A definition in memory can be changed freely; a stored one only when its connection is not
// read-only.
bool TableDef::Updatable() const
{
    auto& t = tableOf(state_);
    return !t.stored() || !t.connection->readOnly();
}

dao::Fields TableDef::Fields() const
{
    // Shares the table's ownership: the collection outlives a temporary TableDef.
    return dao::Fields(std::shared_ptr<FieldsState>(state_, tableOf(state_).fields.get()));
}

dao::Indexes TableDef::Indexes() const
{
    auto s = std::make_shared<IndexesState>();
    // Called for its checks alone, so that an empty handle or a closed database is refused here
    // and not at the first use of the collection.
    tableOf(state_);
    s->table = state_;
    return dao::Indexes(s);
}

dao::Properties TableDef::Properties() const
{
    auto& t = tableOf(state_);
    auto owner = t.properties;
    // Held weakly because the table's state owns this property owner: a shared pointer in the
    // callback would keep both alive for good. The name is read at each call, so it follows a
    // rename.
    std::weak_ptr<TableDefState> weak = t.weak_from_this();
    owner->builtin = [weak](const QString& name, QVariant* value, int* type) {
        auto table = weak.lock();
        if (!table || name.compare(QLatin1String("Name"), Qt::CaseInsensitive) != 0)
            return false;
        *type = dbText;
        *value = table->name;
        return true;
    };
    return dao::Properties(owner);
}

Field TableDef::CreateField(const QString& name, int type, int size) const
{
    FieldInfo info;
    info.name = name;
    info.type = type;
    // A text field without a size gets 50 and one of 80 keeps 80; other types keep the size given.
    // The upper limit of 255 is applied by Fields::Append.
    info.size = type == dbText ? (size > 0 ? size : 50) : size;
    info.allowZeroLength = false;
    auto field = makeSchemaField(info, nullptr);
    field.state()->properties->connection = nullptr;
    return field;
}

// The index has no table and is not stored, so its name, flags and fields stay changeable until
// Indexes::Append puts it on a stored table.
dao::Index TableDef::CreateIndex(const QString& name) const
{
    IndexInfo info;
    info.name = name;
    auto index = detail::makeIndex(info, nullptr, false);
    return index;
}

// Nothing is written here; the property only remembers this table's property owner as its creator.
Property TableDef::CreateProperty(const QString& name, int type, const QVariant& value) const
{
    auto p = std::make_shared<PropertyState>();
    p->creator = tableOf(state_).properties;
    p->name = name;
    p->type = type;
    p->value = value;
    return Property(p);
}

// TableDefs ---------------------------------------------------------------

TableDefs::TableDefs() = default;

TableDefs::TableDefs(std::shared_ptr<TableDefsState> state) : state_(std::move(state)) {}

namespace {

Connection& connectionOf(const std::shared_ptr<TableDefsState>& s)
{
    if (!s || !s->connection)
        raise(err::ObjectInvalid);
    s->connection->ensureOpen();
    return *s->connection;
}

} // namespace

int TableDefs::Count() const
{
    return int(tableNames(connectionOf(state_).handle()).size());
}

// The names are read again at each call and nothing is kept, so after a table is added or deleted
// the same index may give another table.
TableDef TableDefs::operator[](int index) const
{
    const QStringList names = tableNames(connectionOf(state_).handle());
    if (index < 0 || index >= names.size())
        raise(err::ItemNotFound);
    return TableDef(makeTableDef(state_->connection, names[index]));
}

TableDef TableDefs::operator[](const QString& name) const
{
    auto info = connectionOf(state_).table(name);
    if (!info || isSystemTable(name))
        raise(err::ItemNotFound);
    // Passing on the information just found spares reload() a second lookup.
    return TableDef(makeTableDef(state_->connection, name, std::move(info)));
}

bool TableDefs::Contains(const QString& name) const
{
    return !isSystemTable(name) && connectionOf(state_).tableExists(name);
}

// Takes a definition built in memory, gathers it into one TableInfo while checking it, creates the
// table with its properties inside a savepoint, and leaves the caller's TableDef attached to the
// stored table.
void TableDefs::Append(const TableDef& table)
{
    Connection& c = connectionOf(state_);
    c.ensureWritable();
    if (!table.state())
        raise(err::ObjectInvalid);
    auto& t = *table.state();
    if (t.stored())
        raise(err::TableExists, t.name);
    if (t.name.trimmed().isEmpty())
        raise(err::InvalidName, t.name);
    if (c.table(t.name))
        raise(err::TableExists, t.name);
    TableInfo info;
    info.name = t.name;
    for (int i = 0; i < t.fields->items.size(); ++i) {
        FieldInfo f = t.fields->items[i].state()->info;
        // Ordinal 0 stands for none given and becomes the position in the list. The first field
        // keeps 0 either way; a field at position 3 without an ordinal gets 3.
        if (f.ordinal == 0)
            f.ordinal = i;
        info.fields.append(f);
    }
    for (const auto& index : t.indexes) {
        // Works on a copy and reads the fields again from the collection, which may have changed
        // since the index was appended. With all the table's fields now known, a name that matches
        // none is refused.
        IndexInfo ii = index.state()->info;
        ii.fields.clear();
        for (const auto& f : index.state()->fields->items) {
            if (info.fieldIndex(f.Name()) < 0)
                raise(err::ItemNotFound);
            ii.fields.append({f.Name(), f.state()->descending});
        }
        info.indexes.append(ii);
    }
    // The table, its metadata and its properties appear together or not at all.
    execAll(c.handle(), QStringLiteral("SAVEPOINT appendtable"));
    try {
        createTable(c.handle(), info);
        // The connection is needed before the pending properties can be stored, so it is set
        // inside the try and taken away again if anything fails.
        t.connection = state_->connection;
        t.properties->connection = state_->connection;
        t.properties->table = t.name;
        storePendingProperties(*t.properties);
        for (const auto& f : t.fields->items) {
            auto& owner = *f.state()->properties;
            owner.connection = state_->connection;
            owner.table = t.name;
            owner.field = f.Name();
            storePendingProperties(owner);
        }
        execAll(c.handle(), QStringLiteral("RELEASE appendtable"));
    } catch (...) {
        // ROLLBACK TO undoes the work but leaves the savepoint open, so RELEASE must follow. The
        // result is ignored to let the first error reach the caller.
        sqlite3_exec(c.handle(), "ROLLBACK TO appendtable; RELEASE appendtable", nullptr, nullptr, nullptr);
        t.connection = nullptr;
        t.properties->connection = nullptr;
        // Table information read before the rollback could describe a table that is gone.
        c.schemaChanged();
        throw;
    }
    // Comes before reload(), which looks the table up and must find the new one.
    c.schemaChanged();
    c.wrote();
    t.reload();
}

// A system table is refused as if it did not exist. The drop has its own savepoint, so a failure
// part way leaves the table whole.
void TableDefs::Delete(const QString& name)
{
    Connection& c = connectionOf(state_);
    c.ensureWritable();
    auto info = c.table(name);
    if (!info || isSystemTable(name))
        raise(err::ItemNotFound);
    c.changeSchema([&] {
        execAll(c.handle(), QStringLiteral("SAVEPOINT droptable"));
        try {
            dropTable(c.handle(), info->name);
            execAll(c.handle(), QStringLiteral("RELEASE droptable"));
        } catch (const runtime::RuntimeError& e) {
            sqlite3_exec(c.handle(), "ROLLBACK TO droptable; RELEASE droptable", nullptr, nullptr, nullptr);
            // Only a lock conflict is reworded, to name the table in use; other errors go on
            // unchanged.
            if (e.number() == err::CouldNotUpdateLocked)
                raiseInstead(e, err::TableInUse, info->name);
            throw;
        }
    });
    c.wrote();
}

// The collection holds no list of its own, so it is enough that the connection forgets what it
// knows of the schema.
void TableDefs::Refresh()
{
    connectionOf(state_).schemaChanged();
}

} // namespace dao
