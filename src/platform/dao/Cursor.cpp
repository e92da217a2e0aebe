#include "platform/dao/Cursor.h"

#include "platform/dao/Errors.h"
#include "platform/dao/Sqlite.h"
#include "platform/dao/State.h"
#include "platform/dao/storage/Storage.h"
#include "platform/dao/storage/Types.h"

#include <QDateTime>

namespace dao::detail {

namespace {

// Stored value back to the engine's type, as a read would give it.
QVariant engineValue(int type, const QVariant& stored)
{
    if (!stored.isValid() || stored.isNull())
        return QVariant();
    switch (type) {
    case dbBoolean: return QVariant(stored.toLongLong() != 0);
    case dbByte: case dbInteger: case dbLong: return QVariant(stored.toInt());
    case dbSingle: return QVariant(float(stored.toDouble()));
    case dbCurrency: case dbDouble: return QVariant(stored.toDouble());
    case dbDate: return QVariant(storage::serialToDate(stored.toDouble()));
    case dbLongBinary: return QVariant(stored.toByteArray());
    case dbText: case dbMemo: return QVariant(stored.toString());
    default: return stored;
    }
}

// The value of a default expression at AddNew: literals, and the date
// functions the table declarations use.
QVariant defaultValueOf(const FieldInfo& f)
{
    QString d = f.defaultValue.trimmed();
    if (d.startsWith('='))
        d = d.mid(1).trimmed();
    if (d.isEmpty())
        return QVariant();
    QString text;
    if (textLiteral(d, &text))
        return engineValue(f.type, toStorage(f.type, text));
    const QString lower = d.toLower();
    if (lower == QLatin1String("date()") || lower == QLatin1String("date"))
        return engineValue(f.type, toStorage(f.type, QDateTime(QDate::currentDate(), QTime(0, 0))));
    if (lower == QLatin1String("now()") || lower == QLatin1String("now"))
        return engineValue(f.type, toStorage(f.type, QDateTime::currentDateTime()));
    if (lower == QLatin1String("true") || lower == QLatin1String("vrai") || lower == QLatin1String("yes"))
        return engineValue(f.type, toStorage(f.type, true));
    if (lower == QLatin1String("false") || lower == QLatin1String("faux") || lower == QLatin1String("no"))
        return engineValue(f.type, toStorage(f.type, false));
    bool ok = false;
    const double number = d.toDouble(&ok);
    if (ok)
        return engineValue(f.type, toStorage(f.type, number));
    return QVariant();
}

// A value already of the type a read gives needs no round trip.
bool keepsEngineType(int type, const QVariant& v)
{
    switch (type) {
    case dbText: case dbMemo: return v.typeId() == QMetaType::QString;
    case dbDate: return v.typeId() == QMetaType::QDateTime && v.toDateTime().time().msec() == 0;
    case dbBoolean: return v.typeId() == QMetaType::Bool;
    case dbLong: return v.typeId() == QMetaType::Int;
    case dbDouble: return v.typeId() == QMetaType::Double;
    case dbLongBinary: return v.typeId() == QMetaType::QByteArray;
    default: return false;
    }
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

} // namespace

Cursor::Cursor(std::shared_ptr<Connection> c, int t, QString n)
    : connection(std::move(c)), type(t), name(std::move(n))
{
}

Cursor::~Cursor()
{
    if (insert_)
        sqlite3_finalize(insert_);
}

void Cursor::seek(const QString&, const QVariantList&)
{
    raise(err::OperationNotSupported);
}

void Cursor::setIndex(const QString&)
{
    raise(err::OperationNotSupported);
}

void Cursor::close()
{
    if (editMode != dbEditNone && connection->isOpen())
        cancelUpdate();
    if (insert_)
        sqlite3_finalize(insert_);
    insert_ = nullptr;
    if (connection)
        release();
    connection.reset();
}

void Cursor::ensureUsable() const
{
    if (!connection)
        raise(err::ObjectInvalid);
    connection->ensureOpen();
}

void Cursor::setColumnsFromTable(const TableInfo& table)
{
    columns.clear();
    byName.clear();
    for (int i = 0; i < table.fields.size(); ++i) {
        const FieldInfo& f = table.fields[i];
        Column c;
        c.name = f.name;
        c.type = f.type;
        c.size = f.size;
        c.attributes = f.attributes | (i == table.counterField ? 0 : dbUpdatableField);
        c.baseField = i;
        c.sourceTable = table.name;
        c.sourceField = f.name;
        byName.insert(f.name.toLower(), int(columns.size()));
        columns.append(c);
    }
}

int Cursor::columnIndex(const QString& n) const
{
    return byName.value(n.toLower(), -1);
}

void Cursor::requireCurrent() const
{
    ensureUsable();
    if (deleted)
        raise(err::RecordDeleted);
    if (bof || eof)
        raise(err::NoCurrentRecord);
}

void Cursor::setCurrent(Row row)
{
    current = std::move(row);
    bof = eof = false;
    deleted = false;
}

void Cursor::setNoCurrent(bool atEnd)
{
    deleted = false;
    if (atEnd)
        eof = true;
    else
        bof = true;
}

void Cursor::leaveEdit()
{
    if (editMode != dbEditNone)
        cancelUpdate();
}

void Cursor::move(long long rows)
{
    if (rows == 0) {
        requireCurrent();
        return;
    }
    for (long long i = 0; i < (rows < 0 ? -rows : rows); ++i) {
        if (rows > 0) {
            moveNext();
            if (eof)
                return;
        } else {
            movePrevious();
            if (bof)
                return;
        }
    }
}

bool Cursor::readBaseRow(qint64 rowid, QVector<QVariant>* values)
{
    QStringList names;
    for (const auto& f : base->fields)
        names.append(quoteIdentifier(f.name));
    CachedStatement st(*connection, QStringLiteral("SELECT ") + names.join(',') + QStringLiteral(" FROM ")
                                        + quoteIdentifier(base->name) + QStringLiteral(" WHERE rowid=?"));
    sqlite3_bind_int64(st.get(), 1, rowid);
    if (!st.step())
        return false;
    values->resize(columns.size());
    for (int c = 0; c < columns.size(); ++c) {
        const int b = columns[c].baseField;
        if (b >= 0)
            (*values)[c] = fromStorage(base->fields[b].type, st.get(), b);
    }
    return true;
}

QVariant Cursor::value(int column)
{
    ensureUsable();
    if (editMode != dbEditNone)
        return buffer[column];
    requireCurrent();
    // at(): reading must not copy the row it shares with the cursor's cache.
    return current.values.at(column);
}

const QVector<QVariant>& Cursor::values()
{
    ensureUsable();
    if (editMode != dbEditNone)
        return buffer;
    requireCurrent();
    return current.values;
}

void Cursor::setValue(int column, const QVariant& v)
{
    ensureUsable();
    if (editMode == dbEditNone)
        raise(err::UpdateWithoutEdit);
    const Column& c = columns[column];
    if (c.baseField < 0)
        raise(err::FieldNotUpdatable, c.name);
    if ((c.attributes & dbAutoIncrField) && editMode != dbEditAdd)
        raise(err::FieldNotUpdatable, c.name);
    QVariant value = toStorage(c.type, v);
    if (c.type == dbText && !value.isNull() && value.toString().size() > c.size)
        raise(err::FieldTooSmall);
    buffer[column] = keepsEngineType(c.type, v) ? v : engineValue(c.type, value);
    stored[column] = std::move(value);
    dirty[column] = true;
}

qint64 Cursor::fieldSize(int column)
{
    const QVariant v = value(column);
    if (v.isNull())
        return 0;
    return columns[column].type == dbLongBinary ? v.toByteArray().size() : v.toString().size();
}

QByteArray Cursor::getChunk(int column, qint64 offset, qint64 bytes)
{
    const QVariant v = value(column);
    if (v.isNull() || offset < 0 || bytes <= 0)
        return {};
    if (columns[column].type == dbLongBinary)
        return v.toByteArray().mid(offset, bytes);
    return v.toString().mid(offset, bytes).toUtf8();
}

void Cursor::appendChunk(int column, const QByteArray& data)
{
    ensureUsable();
    if (editMode == dbEditNone)
        raise(err::UpdateWithoutEdit);
    const Column& c = columns[column];
    if (c.type != dbLongBinary && c.type != dbMemo)
        raise(err::TypeMismatch);
    // The first piece after Edit replaces the value; the next ones add to it.
    if (c.type == dbLongBinary) {
        const QByteArray before = dirty[column] ? buffer[column].toByteArray() : QByteArray();
        setValue(column, QVariant(before + data));
    } else {
        const QString before = dirty[column] ? buffer[column].toString() : QString();
        setValue(column, QVariant(before + QString::fromUtf8(data)));
    }
}

void Cursor::edit()
{
    requireCurrent();
    if (!base || readOnlyOpen || connection->readOnly)
        raise(err::ReadOnly);
    if (editMode != dbEditNone)
        cancelUpdate();
    if (lockEdits)
        connection->beginEditLock();
    QVector<QVariant> fresh = current.values;
    if (!readBaseRow(current.rowid, &fresh)) {
        if (lockEdits)
            connection->endEditLock(false);
        deleted = true;
        raise(err::RecordDeleted);
    }
    current.values = fresh;
    original = fresh;
    buffer = fresh;
    stored = QVector<QVariant>(columns.size());
    dirty = QVector<bool>(columns.size(), false);
    editRowid = current.rowid;
    editMode = dbEditInProgress;
}

void Cursor::addNew()
{
    ensureUsable();
    if (!base || readOnlyOpen || connection->readOnly)
        raise(err::ReadOnly);
    if (editMode != dbEditNone)
        cancelUpdate();
    buffer = QVector<QVariant>(columns.size());
    stored = QVector<QVariant>(columns.size());
    dirty = QVector<bool>(columns.size(), false);
    applyDefaults();
    editMode = dbEditAdd;
}

void Cursor::applyDefaults()
{
    for (int c = 0; c < columns.size(); ++c) {
        const int b = columns[c].baseField;
        if (b >= 0 && !base->fields[b].defaultValue.isEmpty()) {
            buffer[c] = defaultValueOf(base->fields[b]);
            stored[c] = toStorage(columns[c].type, buffer[c]);
        }
    }
}

void Cursor::checkRow()
{
    for (int c = 0; c < columns.size(); ++c) {
        const int b = columns[c].baseField;
        if (b < 0 || b == base->counterField)
            continue;
        const FieldInfo& f = base->fields[b];
        const QVariant& v = buffer[c];
        if (f.required && v.isNull())
            raise(err::NullNotAllowed, base->name + '.' + f.name);
        if ((f.type == dbText || f.type == dbMemo) && !f.allowZeroLength && !v.isNull() && v.toString().isEmpty())
            raise(err::ZeroLengthNotAllowed, base->name + '.' + f.name);
    }
    for (const auto& index : base->indexes) {
        if (!index.primary && !index.required)
            continue;
        for (const auto& f : index.fields) {
            const int c = columnIndex(f.name);
            const int b = base->fieldIndex(f.name);
            if (c >= 0 && b != base->counterField && buffer[c].isNull())
                raise(3058);
        }
    }
}

qint64 Cursor::insertRow()
{
    if (!insert_) {
        QStringList names, marks;
        for (const auto& c : columns) {
            if (c.baseField < 0)
                continue;
            names.append(quoteIdentifier(base->fields[c.baseField].name));
            marks.append(QStringLiteral("?"));
        }
        const QByteArray sql = (QStringLiteral("INSERT INTO ") + quoteIdentifier(base->name) + '(' + names.join(',')
                                + QStringLiteral(") VALUES(") + marks.join(',') + ')').toUtf8();
        const int rc = sqlite3_prepare_v3(connection->db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                          &insert_, nullptr);
        if (rc != SQLITE_OK) {
            insert_ = nullptr;
            raiseSqlite(connection->db, rc);
        }
    }
    int at = 0;
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].baseField >= 0)
            bindStorage(insert_, ++at, stored[c]);
    const int rc = connection->stepWrite(insert_);
    sqlite3_reset(insert_);
    sqlite3_clear_bindings(insert_);
    if (rc != SQLITE_DONE) {
        if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED)
            connection->raiseBusy(rc);
        raiseSqlite(connection->db, rc);
    }
    connection->wrote();
    return sqlite3_last_insert_rowid(connection->db);
}

void Cursor::updateRow()
{
    QStringList sets;
    QVector<QVariant> values;
    for (int c = 0; c < columns.size(); ++c) {
        if (!dirty[c] || columns[c].baseField < 0)
            continue;
        sets.append(quoteIdentifier(base->fields[columns[c].baseField].name) + QStringLiteral("=?"));
        values.append(stored[c]);
    }
    // Optimistic: the row must be as it was read at Edit. Once a conflict
    // has been reported, the row as then seen becomes the reference, so
    // Update again overwrites that change but not a later one.
    if (!lockEdits) {
        QVector<QVariant> now;
        if (!readBaseRow(editRowid, &now))
            raise(err::RecordDeleted);
        for (int c = 0; c < columns.size(); ++c) {
            if (columns[c].baseField >= 0 && !sameValue(now[c], original[c])) {
                original = std::move(now);
                raise(err::DataChanged);
            }
        }
    }
    if (sets.isEmpty())
        return;
    CachedStatement st(*connection, QStringLiteral("UPDATE ") + quoteIdentifier(base->name) + QStringLiteral(" SET ")
                                        + sets.join(',') + QStringLiteral(" WHERE rowid=?"));
    for (int i = 0; i < values.size(); ++i)
        bindStorage(st.get(), i + 1, values[i]);
    sqlite3_bind_int64(st.get(), int(values.size()) + 1, editRowid);
    st.step();
    if (sqlite3_changes(connection->db) == 0)
        raise(err::RecordDeleted);
    connection->wrote();
}

void Cursor::update()
{
    ensureUsable();
    if (editMode == dbEditNone)
        raise(err::UpdateWithoutEdit);
    connection->ensureWritable();
    checkRow();
    const bool adding = editMode == dbEditAdd;
    // An optimistic change reads and writes in one transaction of its own.
    const bool own = !adding && !lockEdits && connection->transactionLevel == 0 && !connection->editLock;
    if (own)
        connection->beginEditLock();
    qint64 rowid = editRowid;
    try {
        if (adding)
            rowid = insertRow();
        else
            updateRow();
        connection->endEditLock(true);
    } catch (...) {
        if (own)
            connection->endEditLock(false);
        throw;
    }
    editMode = dbEditNone;
    lastModified = rowid;
    hasLastModified = true;
    afterWrite(rowid, adding);
}

void Cursor::cancelUpdate()
{
    ensureUsable();
    if (editMode == dbEditNone)
        raise(err::UpdateWithoutEdit);
    editMode = dbEditNone;
    buffer.clear();
    stored.clear();
    dirty.clear();
    connection->endEditLock(false);
}

void Cursor::deleteCurrent()
{
    requireCurrent();
    if (!base || readOnlyOpen || connection->readOnly)
        raise(err::ReadOnly);
    if (editMode != dbEditNone)
        cancelUpdate();
    CachedStatement st(*connection, QStringLiteral("DELETE FROM ") + quoteIdentifier(base->name)
                                        + QStringLiteral(" WHERE rowid=?"));
    sqlite3_bind_int64(st.get(), 1, current.rowid);
    st.step();
    if (sqlite3_changes(connection->db) == 0) {
        deleted = true;
        raise(err::RecordDeleted);
    }
    connection->wrote();
    deleted = true;
    afterDelete();
}

Fields Cursor::fields()
{
    auto s = std::make_shared<FieldsState>();
    s->kind = FieldsState::Columns;
    s->cursor = shared_from_this();
    for (int c = 0; c < columns.size(); ++c) {
        auto f = std::make_shared<FieldState>();
        f->kind = FieldState::Column;
        f->cursor = s->cursor;
        f->column = c;
        f->properties = makePropertyOwner(connection, columns[c].sourceTable,
                                          columns[c].sourceField.isEmpty() ? columns[c].name : columns[c].sourceField);
        if (columns[c].baseField < 0)
            f->properties->connection = nullptr;
        s->items.append(Field(f));
    }
    return Fields(s);
}

} // namespace dao::detail
