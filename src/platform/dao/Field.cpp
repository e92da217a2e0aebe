/*
 * Puts one handle class over several kinds of field: the kind in the shared state decides whether
 * a call reads the open cursor's column or the definition kept in info. Setters of info refuse
 * recordset columns; SetType and SetSize refuse a stored table's field too, while the others write
 * the change to its database. Value and chunk calls do the reverse: they accept recordset columns
 * only and hand the work to the cursor. Copies of a Field share one state, so a change made
 * through one shows in the others.
 */
#include "platform/dao/Cursor.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Field.h"
#include "platform/dao/FieldChange.h"
#include "platform/dao/State.h"
#include "platform/dao/storage/Types.h"

namespace dao {

using namespace detail;

namespace {

// Stops a default-constructed Field with 3420 before its null state is used; past the check the
// pointer is set.
FieldState& stateOf(const std::shared_ptr<FieldState>& s)
{
    if (!s)
        raise(err::ObjectInvalid);
    return *s;
}

// A schema field of a stored table writes its changes through.
std::shared_ptr<TableDefState> storedTable(const FieldState& s)
{
    // Null means there is nothing to write through: the field is not of kind Table, its table
    // state is gone (the link is weak), or the table is not stored yet. Otherwise the returned
    // pointer keeps the table state alive while the caller works.
    if (s.kind != FieldState::Table)
        return nullptr;
    auto table = s.table.lock();
    return table && table->stored() ? table : nullptr;
}

// Writes info as a whole, so a setter must assign its new value before calling this. The write
// check comes before the update and schemaChanged after it, once the new definition is in place.
// For a field outside a stored table the change stays in memory.
void saveInfo(FieldState& s)
{
    if (auto table = storedTable(s)) {
        table->connection->ensureWritable();
        updateFieldInfo(table->connection->handle(), table->name, s.info);
        table->connection->schemaChanged();
    }
}

// Only for kind Column: the cursor must be set and the position valid, and neither is checked
// here.
const Column& columnOf(const FieldState& s)
{
    return s.cursor->columns()[s.column];
}

} // namespace

Field::Field() = default;

Field::Field(std::shared_ptr<FieldState> state) : state_(std::move(state)) {}

QString Field::Name() const
{
    const auto& s = stateOf(state_);
    return s.kind == FieldState::Column ? columnOf(s).name : s.info.name;
}

void Field::SetName(const QString& name)
{
    auto& s = stateOf(state_);
    if (s.kind == FieldState::Column)
        raise(err::InvalidProperty);
    // The stored column is renamed first because renameField needs the old name, still held in
    // info. If that throws, info keeps the old name and still matches the table. The property
    // state carries the field's name too and has to follow.
    if (auto table = storedTable(s)) {
        table->connection->ensureWritable();
        renameField(table->connection->handle(), table->name, s.info.name, name);
        table->connection->schemaChanged();
        if (s.properties)
            s.properties->field = name;
    }
    s.info.name = name;
}

int Field::Type() const
{
    const auto& s = stateOf(state_);
    return s.kind == FieldState::Column ? columnOf(s).type : s.info.type;
}

void Field::SetType(int type)
{
    auto& s = stateOf(state_);
    if (s.kind == FieldState::Column || storedTable(s))
        raise(err::InvalidProperty);
    s.info.type = type;
}

int Field::Size() const
{
    const auto& s = stateOf(state_);
    return s.kind == FieldState::Column ? columnOf(s).size : s.info.size;
}

void Field::SetSize(int size)
{
    auto& s = stateOf(state_);
    if (s.kind == FieldState::Column || storedTable(s))
        raise(err::InvalidProperty);
    s.info.size = size;
}

int Field::Attributes() const
{
    const auto& s = stateOf(state_);
    if (s.kind == FieldState::Column)
        return columnOf(s).attributes;
    // An index field reports only its direction; other bits passed to SetAttributes stay in info
    // and are not returned.
    if (s.kind == FieldState::IndexField)
        return s.descending ? dbDescending : 0;
    return s.info.attributes;
}

void Field::SetAttributes(int attributes)
{
    auto& s = stateOf(state_);
    if (s.kind == FieldState::Column)
        raise(err::InvalidProperty);
    if (s.kind == FieldState::IndexField)
        s.descending = attributes & dbDescending;
    s.info.attributes = attributes;
    saveInfo(s);
}

bool Field::Required() const
{
    const auto& s = stateOf(state_);
    if (s.kind == FieldState::Column) {
        const Column& c = columnOf(s);
        // The rule belongs to the base table's field, found by baseField. A column with a negative
        // baseField, or a cursor without a base, counts as not required.
        return c.baseField >= 0 && s.cursor->base() && s.cursor->base()->fields[c.baseField].required;
    }
    return s.info.required;
}

void Field::SetRequired(bool required)
{
    auto& s = stateOf(state_);
    if (s.kind == FieldState::Column)
        raise(err::InvalidProperty);
    s.info.required = required;
    saveInfo(s);
}

bool Field::AllowZeroLength() const
{
    const auto& s = stateOf(state_);
    if (s.kind == FieldState::Column) {
        const Column& c = columnOf(s);
        // Without a base field the answer is true, the permissive side, just as Required then
        // answers false.
        return !(c.baseField >= 0 && s.cursor->base()) || s.cursor->base()->fields[c.baseField].allowZeroLength;
    }
    return s.info.allowZeroLength;
}

void Field::SetAllowZeroLength(bool allow)
{
    auto& s = stateOf(state_);
    if (s.kind == FieldState::Column)
        raise(err::InvalidProperty);
    s.info.allowZeroLength = allow;
    saveInfo(s);
}

QString Field::DefaultValue() const
{
    const auto& s = stateOf(state_);
    if (s.kind == FieldState::Column) {
        const Column& c = columnOf(s);
        return c.baseField >= 0 && s.cursor->base() ? s.cursor->base()->fields[c.baseField].defaultValue : QString();
    }
    return s.info.defaultValue;
}

void Field::SetDefaultValue(const QString& expression)
{
    auto& s = stateOf(state_);
    if (s.kind == FieldState::Column)
        raise(err::InvalidProperty);
    s.info.defaultValue = expression;
    saveInfo(s);
}

int Field::OrdinalPosition() const
{
    const auto& s = stateOf(state_);
    return s.kind == FieldState::Column ? s.column : s.info.ordinal;
}

void Field::SetOrdinalPosition(int position)
{
    auto& s = stateOf(state_);
    if (s.kind == FieldState::Column)
        raise(err::InvalidProperty);
    s.info.ordinal = position;
    saveInfo(s);
}

QString Field::SourceTable() const
{
    const auto& s = stateOf(state_);
    if (s.kind == FieldState::Column)
        return columnOf(s).sourceTable;
    auto table = s.table.lock();
    return table ? table->name : QString();
}

QString Field::SourceField() const
{
    const auto& s = stateOf(state_);
    return s.kind == FieldState::Column ? columnOf(s).sourceField : s.info.name;
}

QString Field::ForeignName() const
{
    return stateOf(state_).foreignName;
}

void Field::SetForeignName(const QString& name)
{
    // Kept in memory only, with no check of the kind and no write to a stored table.
    stateOf(state_).foreignName = name;
}

QVariant Field::Value() const
{
    const auto& s = stateOf(state_);
    if (s.kind != FieldState::Column)
        raise(err::InvalidProperty);
    return s.cursor->value(s.column);
}

void Field::SetValue(const QVariant& value)
{
    const auto& s = stateOf(state_);
    if (s.kind != FieldState::Column)
        raise(err::InvalidProperty);
    s.cursor->setValue(s.column, value);
}

bool DataUpdated(const Field& field)
{
    // An empty Field answers false here, where the member functions would raise 3420.
    if (!field.state())
        return false;
    const auto& s = stateOf(field.state());
    return s.kind == FieldState::Column && s.cursor->changed(s.column);
}

qint64 Field::FieldSize() const
{
    const auto& s = stateOf(state_);
    if (s.kind != FieldState::Column)
        raise(err::InvalidProperty);
    return s.cursor->fieldSize(s.column);
}

QByteArray Field::GetChunk(qint64 offset, qint64 bytes) const
{
    const auto& s = stateOf(state_);
    if (s.kind != FieldState::Column)
        raise(err::InvalidProperty);
    return s.cursor->getChunk(s.column, offset, bytes);
}

void Field::AppendChunk(const QByteArray& data)
{
    const auto& s = stateOf(state_);
    if (s.kind != FieldState::Column)
        raise(err::InvalidProperty);
    s.cursor->appendChunk(s.column, data);
}

dao::Properties Field::Properties() const
{
    return dao::Properties(stateOf(state_).properties);
}

Property Field::CreateProperty(const QString& name, int type, const QVariant& value) const
{
    auto p = std::make_shared<PropertyState>();
    // The new property only remembers the field's collection as its creator; nothing is added to
    // that collection here.
    p->creator = stateOf(state_).properties;
    p->name = name;
    p->type = type;
    p->value = value;
    return Property(p);
}

} // namespace dao
