/*
 * Keeps the relations of a database in the table MSysRelations, one row per pair of fields, and
 * gives them out as Relation objects. A relation starts in memory without a connection and can be
 * changed; Append checks it, writes its rows and sets its connection, after which the setters
 * refuse. The collection caches nothing: counting, looking up and testing a name each read the
 * table again through loadRelations.
 */
#include "platform/dao/Database.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Relation.h"
#include "platform/dao/Sqlite.h"
#include "platform/dao/State.h"

namespace dao {

using namespace detail;

namespace {

// A default-built Relation has no state; the accessors below come through here and raise
// ObjectInvalid for it.
RelationState& relationOf(const std::shared_ptr<RelationState>& s)
{
    if (!s)
        raise(err::ObjectInvalid);
    return *s;
}

// The connection doubles as the mark of a stored relation: loadRelations and Append set it,
// newRelation leaves it null.
void ensureChangeable(const RelationState& s)
{
    if (s.connection)
        raise(err::InvalidProperty);
}

std::shared_ptr<RelationState> newRelation(const QString& name, const QString& table, const QString& foreignTable,
                                           int attributes)
{
    auto s = std::make_shared<RelationState>();
    s->name = name;
    s->table = table;
    s->foreignTable = foreignTable;
    s->attributes = attributes;
    s->fields = std::make_shared<FieldsState>();
    s->fields->kind = FieldsState::RelationFields;
    return s;
}

// `name` is the field of the primary table, `foreignName` its partner in the foreign one.
Field relationField(const QString& name, const QString& foreignName)
{
    auto f = std::make_shared<FieldState>();
    f->kind = FieldState::RelationField;
    f->info.name = name;
    f->foreignName = foreignName;
    return Field(f);
}

// The stored relations, in the order they were created.
QVector<std::shared_ptr<RelationState>> loadRelations(const std::shared_ptr<Connection>& c)
{
    c->ensureOpen();
    QVector<std::shared_ptr<RelationState>> list;
    // A relation on two pairs of fields comes back as two rows, gathered below into one state with
    // two items. Seq gives the order of both the relations and their fields.
    CachedStatement st(*c, QStringLiteral("SELECT Name, TableName, ForeignTable, Attributes, FieldName, ForeignName"
                                          " FROM MSysRelations ORDER BY Seq"));
    while (st.step()) {
        // Copied into a QString at once, as SQLite's text is valid only until the next step.
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
        std::shared_ptr<RelationState> r;
        // Names are matched without regard to case, and the rows of one relation need not be
        // adjacent.
        for (const auto& existing : list)
            if (existing->name.compare(name, Qt::CaseInsensitive) == 0)
                r = existing;
        // The tables and attributes are taken from the relation's first row; later rows only add
        // their fields.
        if (!r) {
            auto text = [&](int i) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), i))); };
            r = newRelation(name, text(1), text(2), sqlite3_column_int(st.get(), 3));
            r->connection = c;
            list.append(r);
        }
        r->fields->items.append(relationField(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 4))),
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 5)))));
    }
    return list;
}

} // namespace

Relation::Relation() = default;
Relation::Relation(std::shared_ptr<RelationState> state) : state_(std::move(state)) {}

QString Relation::Name() const { return relationOf(state_).name; }
QString Relation::Table() const { return relationOf(state_).table; }
// relationOf runs first, so state_ is known not to be null when it is used after it.
void Relation::SetTable(const QString& table) { ensureChangeable(relationOf(state_)); state_->table = table; }
QString Relation::ForeignTable() const { return relationOf(state_).foreignTable; }
void Relation::SetForeignTable(const QString& table) { ensureChangeable(relationOf(state_)); state_->foreignTable = table; }
int Relation::Attributes() const { return relationOf(state_).attributes; }
void Relation::SetAttributes(int attributes) { ensureChangeable(relationOf(state_)); state_->attributes = attributes; }
// Passes on the relation's own field list by shared pointer, the same list that Append reads.
dao::Fields Relation::Fields() const { return dao::Fields(relationOf(state_).fields); }

Field Relation::CreateField(const QString& name) const
{
    // Called only for its check. The new field is not added to the relation here, and its foreign
    // name is still empty.
    relationOf(state_);
    return relationField(name, QString());
}

Relations::Relations() = default;
Relations::Relations(std::shared_ptr<RelationsState> state) : state_(std::move(state)) {}

namespace {

// The reference points into the state, so it is good only while that state lives.
const std::shared_ptr<Connection>& connectionOf(const std::shared_ptr<RelationsState>& s)
{
    if (!s || !s->connection)
        raise(err::ObjectInvalid);
    s->connection->ensureOpen();
    return s->connection;
}

} // namespace

// Reads the whole table, as does each lookup by index: a loop over all relations by index reads it
// once per turn.
int Relations::Count() const { return int(loadRelations(connectionOf(state_)).size()); }

Relation Relations::operator[](int index) const
{
    const auto list = loadRelations(connectionOf(state_));
    if (index < 0 || index >= list.size())
        raise(err::ItemNotFound);
    return Relation(list[index]);
}

Relation Relations::operator[](const QString& name) const
{
    // The states are built anew by each lookup, so two Relation objects for one name do not share
    // theirs.
    for (const auto& r : loadRelations(connectionOf(state_)))
        if (r->name.compare(name, Qt::CaseInsensitive) == 0)
            return Relation(r);
    raise(err::ItemNotFound);
}

bool Relations::Contains(const QString& name) const
{
    for (const auto& r : loadRelations(connectionOf(state_)))
        if (r->name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// All checks come before the first write, and the relation itself is changed only after the rows
// are in. A failed Append therefore leaves it without a connection, still changeable and able to
// be appended again.
void Relations::Append(const Relation& relation)
{
    const auto& c = connectionOf(state_);
    c->ensureWritable();
    auto& r = relationOf(relation.state());
    // A relation already stored is refused whatever its name; a new one is refused when its name
    // differs from a stored one only in case.
    if (r.connection || Contains(r.name))
        raise(err::ObjectExists, r.name);
    if (r.name.trimmed().isEmpty())
        raise(err::InvalidName, r.name);
    auto primary = c->table(r.table);
    auto foreign = c->table(r.foreignTable);
    if (!primary)
        raise(err::ObjectNotFound, r.table);
    if (!foreign)
        raise(err::ObjectNotFound, r.foreignTable);
    if (r.fields->items.isEmpty())
        raise(err::InvalidArgument);
    // Each pair must exist on both sides: Name in the primary table, ForeignName in the foreign
    // one.
    for (const auto& f : r.fields->items) {
        if (primary->fieldIndex(f.Name()) < 0)
            raise(err::ItemNotFound);
        if (foreign->fieldIndex(f.ForeignName()) < 0)
            raise(err::ItemNotFound);
    }
    // The rows go in together or not at all. A savepoint also works inside a transaction already
    // open, where BEGIN would fail.
    execAll(c->handle(), QStringLiteral("SAVEPOINT relation"));
    try {
        CachedStatement st(*c, QStringLiteral("INSERT INTO MSysRelations(Name, Position, TableName, ForeignTable,"
                                              " Attributes, FieldName, ForeignName) VALUES(?,?,?,?,?,?,?)"));
        for (int i = 0; i < r.fields->items.size(); ++i) {
            // SQLite refuses to bind to a statement that has been stepped and not reset. On the
            // first turn this changes nothing.
            sqlite3_reset(st.get());
            bindStorage(st.get(), 1, r.name);
            // Numbers the pairs from 0: two pairs give rows with Position 0 and 1.
            sqlite3_bind_int(st.get(), 2, i);
            // The table's name as the schema spells it, not as the caller did.
            bindStorage(st.get(), 3, primary->name);
            bindStorage(st.get(), 4, foreign->name);
            sqlite3_bind_int(st.get(), 5, r.attributes);
            bindStorage(st.get(), 6, r.fields->items[i].Name());
            bindStorage(st.get(), 7, r.fields->items[i].ForeignName());
            st.step();
        }
        execAll(c->handle(), QStringLiteral("RELEASE relation"));
    } catch (...) {
        // ROLLBACK TO undoes the rows but keeps the savepoint open, so RELEASE must follow. The
        // result is ignored, so that the first error is the one reported.
        sqlite3_exec(c->handle(), "ROLLBACK TO relation; RELEASE relation", nullptr, nullptr, nullptr);
        throw;
    }
    // Brings the object into line with the stored rows; setting the connection then closes it to
    // changes.
    r.table = primary->name;
    r.foreignTable = foreign->name;
    r.connection = c;
    c->wrote();
}

void Relations::Delete(const QString& name)
{
    const auto& c = connectionOf(state_);
    c->ensureWritable();
    // One statement removes the rows of all the relation's field pairs.
    CachedStatement st(*c, QStringLiteral("DELETE FROM MSysRelations WHERE Name=?"));
    bindStorage(st.get(), 1, name);
    st.step();
    // Counts the rows of the DELETE just run, so it must be read before another write; none means
    // an unknown name.
    if (sqlite3_changes(c->handle()) == 0)
        raise(err::ItemNotFound);
    c->wrote();
}

// Nothing to do, as each access reads the table anew.
void Relations::Refresh() {}

dao::Relations Database::Relations() const
{
    auto s = std::make_shared<RelationsState>();
    s->connection = connection();
    // Called for its checks, so a missing or closed connection raises here and not at the first
    // use.
    connectionOf(s);
    return dao::Relations(s);
}

Relation Database::CreateRelation(const QString& name, const QString& table, const QString& foreignTable,
                                  int attributes) const
{
    // Nothing is checked or written yet: a wrong table name comes out only at Append.
    return Relation(newRelation(name, table, foreignTable, attributes));
}

} // namespace dao
