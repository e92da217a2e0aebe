/*
 * Keeps a recordset's current row and an edit buffer over it, and carries changes to the base
 * table. edit() or addNew() fills buffer_, setValue() puts the readable form in buffer_, the
 * storable form in stored_ and a mark in dirty_, then update() checks the row, hands it to
 * insertRow() or updateRow() and calls afterWrite(). Reads through value() and values() give the
 * buffer while an edit is open and the current row otherwise, fetching unread columns on demand.
 * With lockEdits_ the connection's edit lock is held from Edit to Update; without it, Update
 * compares the row with what Edit read.
 */
#include "platform/dao/Cursor.h"

#include "platform/dao/LockWaitOn.h"
#include "platform/dao/Errors.h"
#include "platform/dao/FieldDefaults.h"
#include "platform/dao/Sqlite.h"
#include "platform/dao/State.h"
#include "platform/dao/storage/Types.h"

#include <QDateTime>

namespace dao::detail {

namespace {

// A value already of the type a read gives needs no round trip.
bool keepsEngineType(int type, const QVariant& v)
{
    // setValue() keeps a value that passes here as it was given; another goes to its storage form
    // and back. An Int 5 given to a dbDouble column fails the test and is converted; a Double 5.0
    // passes.
    switch (type) {
    case dbText: case dbMemo: return v.typeId() == QMetaType::QString;
    case dbDate: return v.typeId() == QMetaType::QDateTime && v.toDateTime().time().msec() == 0;
    case dbBoolean: return v.typeId() == QMetaType::Bool;
    case dbByte: case dbInteger: case dbLong: return v.typeId() == QMetaType::Int;  // its range checked already
    case dbDouble: return v.typeId() == QMetaType::Double;
    case dbLongBinary: return v.typeId() == QMetaType::QByteArray;
    default: return false;
    }
}

// The length of a stored text, without a copy of it.
qsizetype textLength(const QVariant& stored)
{
    if (stored.typeId() == QMetaType::QString)
        return static_cast<const QString*>(stored.constData())->size();
    return stored.toString().size();
}

// `values` back to `size` Nulls; runs of AddNew reuse the storage unless the
// rows read share it.
void clearValues(QVector<QVariant>& values, qsizetype size)
{
    // Blanking a shared vector in place would first copy every value, only to throw the copies
    // away, so a shared one is replaced.
    if (values.size() != size || !values.isDetached()) {
        values = QVector<QVariant>(size);
        return;
    }
    for (QVariant& v : values)
        if (v.isValid())
            v = QVariant();
}

// Two Nulls count as the same, and a Null differs from every other value, an empty text included.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

} // namespace

Cursor::Cursor(std::shared_ptr<Connection> connection, int type, QString name)
    : connection_(std::move(connection)), type_(type), name_(std::move(name))
{
}

Cursor::~Cursor() = default;

// The counter is looked up once and kept until base_ names another table. base_ must be set:
// callers reach this only on an updatable cursor or with an edit open.
quint32* Cursor::writesOfBase()
{
    if (!baseWrites_ || baseWritesName_ != base_->name) {
        baseWrites_ = connection_->tableWrites(base_->name);
        baseWritesName_ = base_->name;
    }
    return baseWrites_;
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
    // The pending edit goes first, as cancelUpdate() needs the connection and gives back the edit
    // lock. The statements are dropped next, while connection_ still holds the database they were
    // prepared on.
    if (editMode_ != dbEditNone && connection_->isOpen())
        cancelUpdate();
    insert_ = Statement();
    update_ = Statement();
    if (connection_)
        release();
    connection_.reset();
}

void Cursor::ensureUsable() const
{
    if (!connection_)
        raise(err::ObjectInvalid);
    connection_->ensureOpen();
}

void Cursor::setColumnsFromTable(const TableInfo& table)
{
    // What was worked out from the old columns goes with them: the checks, the defaults, the memos
    // and the column set that updateSql_ was built for.
    rowChecks_.reset();
    defaults_.reset();
    memos_.clear();
    updateColumns_.clear();
    columns_.clear();
    byName_.clear();
    byExactName_.clear();
    for (int i = 0; i < table.fields.size(); ++i) {
        const FieldInfo& f = table.fields[i];
        Column c;
        c.name = f.name;
        c.type = f.type;
        c.size = f.size;
        // The counter field alone is left without the updatable flag.
        c.attributes = f.attributes | (i == table.counterField ? 0 : dbUpdatableField);
        c.baseField = i;
        c.sourceTable = table.name;
        c.sourceField = f.name;
        byName_.insert(f.name.toLower(), int(columns_.size()));
        byExactName_.insert(f.name, int(columns_.size()));
        columns_.append(c);
    }
}

void Cursor::setColumns(QVector<Column> columns)
{
    rowChecks_.reset();
    defaults_.reset();
    memos_.clear();
    updateColumns_.clear();
    columns_ = std::move(columns);
    byName_.clear();
    byExactName_.clear();
    for (int i = 0; i < columns_.size(); ++i) {
        const QString key = columns_[i].name.toLower();
        // The first column of a name wins, and a later one is reached by its index only. With
        // "Id", "Name", "ID", the name "ID" is missing from the exact map, is lowered to "id" and
        // gives 0; entered there as well, it would give 2 and the answer would depend on the
        // spelling.
        if (!byName_.contains(key)) {
            byName_.insert(key, i);
            byExactName_.insert(columns_[i].name, i);
        }
    }
}

int Cursor::columnIndex(const QString& n) const
{
    // Callers mostly spell the names as declared: no lower-casing then.
    const auto exact = byExactName_.constFind(n);
    if (exact != byExactName_.cend())
        return exact.value();
    // An unknown name gives -1, which callers must test before using it as an index.
    return byName_.value(n.toLower(), -1);
}

void Cursor::requireCurrent() const
{
    ensureUsable();
    if (deleted_)
        raise(err::RecordDeleted);
    if (bof_ || eof_)
        raise(err::NoCurrentRecord);
}

qsizetype Cursor::readForward(QVector<RecordRead>& into, qsizetype from, const Recordset::KnownRecord& known)
{
    // Fills places from `from` on and returns how many it filled: with 10 places, from 4 and three
    // readable rows left, it fills 4, 5 and 6 and returns 3. `at` moves on only when a place is
    // filled, so a row that fails or has no position is skipped and the next row takes its place.
    // The cursor ends after the last row read, ready for the next call.
    qsizetype at = from;
    while (at < into.size() && !eof()) {
        const long long position = absolutePosition();
        if (position >= 0) {
            RecordRead& place = into[at];
            if (known && known(position, place)) {
                ++at;
            } else {
                // As Bookmark() and Values() read it; the place emptied where
                // Bookmark() would fail.
                try {
                    // During an AddNew, values() would give the new record's buffer under the
                    // rowid of another row.
                    if (editMode() == dbEditAdd)
                        raise(err::NoCurrentRecord);
                    requireCurrent();
                    fillRead(place, currentRowid(), position, values());
                    ++at;
                } catch (const runtime::RuntimeError&) {
                    place = RecordRead();
                }
            }
        }
        moveNext();
    }
    return at - from;
}

void Cursor::setCurrent(Row row)
{
    current_ = std::move(row);
    bof_ = eof_ = false;
    deleted_ = false;
}

void Cursor::setNoCurrent(bool atEnd)
{
    // Only the flag of the side run off is set; the other keeps its value, unlike setAfterLast(),
    // which clears bof_.
    deleted_ = false;
    if (atEnd)
        eof_ = true;
    else
        bof_ = true;
}

void Cursor::setEmpty()
{
    bof_ = eof_ = true;
    deleted_ = false;
}

void Cursor::setAfterLast()
{
    bof_ = false;
    eof_ = true;
    deleted_ = false;
}

void Cursor::setCurrentGone(qint64 rowid)
{
    // The rowid is kept and neither end flag is set: the cursor still stands on the row's place,
    // but requireCurrent() raises RecordDeleted until it moves.
    current_.rowid = rowid;
    bof_ = eof_ = false;
    deleted_ = true;
}

bool Cursor::updatable() const
{
    // connection_ is read without a test, so callers make sure the cursor is usable first.
    return base_ && !readOnlyOpen_ && !connection_->readOnly();
}

void Cursor::leaveEdit()
{
    if (editMode_ != dbEditNone)
        cancelUpdate();
}

void Cursor::move(long long rows)
{
    // A move of 0 goes nowhere and only checks that there is a current row. Other moves go one row
    // at a time and stop at the first end they meet, without an error.
    if (rows == 0) {
        requireCurrent();
        return;
    }
    for (long long i = 0; i < (rows < 0 ? -rows : rows); ++i) {
        if (rows > 0) {
            moveNext();
            if (eof_)
                return;
        } else {
            movePrevious();
            if (bof_)
                return;
        }
    }
}

QVector<QVector<QVariant>> Cursor::rowsAt(const QVector<qint64>& rowids)
{
    // The answer runs parallel to `rowids`: a row not found leaves an empty vector in its place.
    // The seeks move the cursor, and it is not put back.
    QVector<QVector<QVariant>> rows(rowids.size());
    for (int i = 0; i < rowids.size(); ++i)
        if (seekBookmark(rowids[i]))
            rows[i] = values();
    return rows;
}

bool Cursor::readBaseRow(qint64 rowid, QVector<QVariant>* values)
{
    // Every base field is selected, in the table's order, so that a field's number is also its
    // column number in the result, whatever columns the cursor shows.
    if (baseRowSql_.isEmpty()) {
        QStringList names;
        for (const auto& f : base_->fields)
            names.append(quoteIdentifier(f.name));
        baseRowSql_ = QStringLiteral("SELECT ") + names.join(',') + QStringLiteral(" FROM ") + quoteIdentifier(base_->name)
                      + QStringLiteral(" WHERE rowid=?");
    }
    CachedStatement st(*connection_, baseRowSql_);
    sqlite3_bind_int64(st.get(), 1, rowid);
    if (!st.step())
        return false;
    values->resize(columns_.size());
    for (int c = 0; c < columns_.size(); ++c) {
        const int b = columns_[c].baseField;
        // A column with no base field keeps what `values` held. edit() relies on this: it passes
        // in a copy of the current row, whose computed columns survive the fresh read.
        if (b >= 0)
            (*values)[c] = fromStorage(base_->fields[b].type, st.get(), b);
    }
    return true;
}

QVariant Cursor::value(int column)
{
    ensureUsable();
    if (editMode_ != dbEditNone) {
        // A changed column is never fetched, as the stored value would hide the new one. An AddNew
        // has no stored row to fetch from.
        if (editMode_ == dbEditInProgress && unread(column) && !dirty_[column])
            readRestOfEdit(column);
        return buffer_[column];
    }
    requireCurrent();
    if (unread(column))
        readRest(column);
    // at(): reading must not copy the row it shares with the cursor's cache.
    return current_.values.at(column);
}

const QVector<QVariant>& Cursor::values()
{
    // The reference is to the cursor's own storage, buffer or row, and holds only until the cursor
    // moves or the edit changes.
    ensureUsable();
    if (editMode_ != dbEditNone) {
        if (editMode_ == dbEditInProgress && current_.read)
            readRestOfEdit(-1);
        return buffer_;
    }
    requireCurrent();
    if (current_.read)
        readRest(-1);
    return current_.values;
}

// The edited row's columns left unread and unchanged take the row's values.
void Cursor::readRestOfEdit(int column)
{
    // The marks are held before readRest(), which may replace them, because the loop needs to know
    // what was unread beforehand. With read {yes, no, no} and dirty {no, yes, no}, only column 2
    // is filled; column 1 keeps the user's value.
    const std::shared_ptr<const QVector<bool>> read = current_.read;
    readRest(column);
    for (int c = 0; c < columns_.size(); ++c) {
        if (!(*read)[c] && !dirty_[c]) {
            buffer_[c] = current_.values.at(c);
            original_[c] = current_.values.at(c);
        }
    }
}

void Cursor::setValue(int column, const QVariant& v)
{
    ensureUsable();
    if (editMode_ == dbEditNone)
        raise(err::UpdateWithoutEdit);
    const Column& c = columns_.at(column);
    if (c.baseField < 0)
        raise(err::FieldNotUpdatable, c.name);
    // A counter may be given a value in a new record, but never changed in an existing one.
    if ((c.attributes & dbAutoIncrField) && editMode_ != dbEditAdd)
        raise(err::FieldNotUpdatable, c.name);
    // A text too long is refused at the save, where the record writers
    // name the field to the user before the engine refuses it.
    QVariant value = toStorage(c.type, v);
    if (keepsEngineType(c.type, v))
        buffer_[column] = v;
    else
        buffer_[column] = engineValue(c.type, value);
    // Moved last, since engineValue() above still reads it. A conversion that throws therefore
    // leaves the column's buffer, stored value and mark as they were.
    stored_[column] = std::move(value);
    dirty_[column] = true;
}

qint64 Cursor::fieldSize(int column)
{
    // Bytes for a binary column, characters for the others: "été" counts 3, although getChunk()
    // gives it as 5 bytes of UTF-8.
    const QVariant v = value(column);
    if (v.isNull())
        return 0;
    return columns_[column].type == dbLongBinary ? v.toByteArray().size() : v.toString().size();
}

QByteArray Cursor::getChunk(int column, qint64 offset, qint64 bytes)
{
    const QVariant v = value(column);
    if (v.isNull() || offset < 0 || bytes <= 0)
        return {};
    if (columns_[column].type == dbLongBinary)
        return v.toByteArray().mid(offset, bytes);
    // Offset and length count characters, and the UTF-8 answer may be longer: 2 characters of
    // "été" from 0 are "ét", 3 bytes. An offset past the end gives nothing.
    return v.toString().mid(offset, bytes).toUtf8();
}

void Cursor::appendChunk(int column, const QByteArray& data)
{
    ensureUsable();
    if (editMode_ == dbEditNone)
        raise(err::UpdateWithoutEdit);
    const Column& c = columns_[column];
    if (c.type != dbLongBinary && c.type != dbMemo)
        raise(err::TypeMismatch);
    // The first piece after Edit replaces the value; the next ones add to it.
    if (c.type == dbLongBinary) {
        const QByteArray before = dirty_[column] ? buffer_[column].toByteArray() : QByteArray();
        setValue(column, QVariant(before + data));
    } else {
        // A default put in by addNew() does not mark the column, so the first piece replaces it
        // too. Each piece is decoded on its own and must hold whole UTF-8 characters.
        const QString before = dirty_[column] ? buffer_[column].toString() : QString();
        setValue(column, QVariant(before + QString::fromUtf8(data)));
    }
}

void Cursor::edit()
{
    requireCurrent();
    if (!updatable())
        raise(err::ReadOnly);
    if (editMode_ != dbEditNone)
        cancelUpdate();
    optimisticEdit_ = !lockEdits_;
    // Locked before the row is read, so that no other connection can change it between the read
    // and the Update.
    if (lockEdits_)
        takeEditLock();
    // Taken before the row is read: a change made while it is read shows
    // as a change since.
    if (optimisticEdit_)
        editStamp_ = connection_->tableStamp(writesOfBase());
    QVector<QVariant> fresh = current_.values;
    // An optimistic Update compares every column with the row as read here.
    const bool reuse = currentUnchangedSinceRead() && !(current_.read && optimisticEdit_);
    if (!reuse && !readBaseRow(current_.rowid, &fresh)) {
        // No edit is open yet, so no cancelUpdate() would come to give the lock back. Without a
        // lock held this does nothing.
        connection_->endEditLock(false);
        deleted_ = true;
        raise(err::RecordDeleted);
    }
    // readBaseRow() has read every base column, so none is left to fetch later.
    if (!reuse)
        current_.read.reset();
    current_.values = fresh;
    original_ = fresh;
    buffer_ = fresh;
    // Emptied in place: a run of edits allocates them once.
    clearValues(stored_, columns_.size());
    dirty_.fill(false, columns_.size());
    // Update writes to this rowid, not to whatever current_ holds by then.
    editRowid_ = current_.rowid;
    editMode_ = dbEditInProgress;
}

// A pessimistic Edit waits for a write lock held by another workstation,
// through the wait the layer above installed; it never goes on without the
// lock, where its Update could write over that workstation's change.
void Cursor::takeEditLock()
{
    LockWaits waits;
    for (;;) {
        try {
            // Lives for the attempt only: it is destroyed before the catch is entered, so the wait
            // below runs without it.
            const OwnLockWait own;
            connection_->beginEditLock();
            return;
        } catch (const runtime::RuntimeError& e) {
            if (e.number() != err::CouldNotUpdateLocked)
                throw;
            if (!waits)
                waits = lockWaitsOn();
            if (!waits || !waits(e.description()))
                throw;
        }
    }
}

void Cursor::addNew()
{
    ensureUsable();
    if (!updatable())
        raise(err::ReadOnly);
    if (editMode_ != dbEditNone)
        cancelUpdate();
    // The mode is set last, so a default that throws leaves no edit open. Defaults go into buffer_
    // and stored_ but leave dirty_ false; insertRow() writes them all the same, since it binds
    // every base column.
    clearValues(buffer_, columns_.size());
    clearValues(stored_, columns_.size());
    dirty_.fill(false, columns_.size());
    applyDefaults();
    editMode_ = dbEditAdd;
}

const QVector<Cursor::Default>& Cursor::defaults()
{
    if (defaults_)
        return *defaults_;
    QVector<Default> found;
    for (int c = 0; c < columns_.size(); ++c) {
        const int b = columns_[c].baseField;
        if (b < 0 || base_->fields[b].defaultValue.isEmpty())
            continue;
        // A default that reads the clock is only noted here, and applyDefaults() works it out for
        // each new record; kept, it would give them all the time of the first one.
        Default d{c, readsTheClock(base_->fields[b]), {}, {}};
        if (!d.clock) {
            d.value = defaultValueOf(base_->fields[b]);
            d.stored = toStorage(columns_[c].type, d.value);
        }
        found.append(std::move(d));
    }
    return defaults_.emplace(std::move(found));
}

void Cursor::applyDefaults()
{
    for (const Default& d : defaults()) {
        if (d.clock) {
            buffer_[d.column] = defaultValueOf(base_->fields[columns_[d.column].baseField]);
            stored_[d.column] = toStorage(columns_[d.column].type, buffer_[d.column]);
        } else {
            buffer_[d.column] = d.value;
            stored_[d.column] = d.stored;
        }
    }
}

const Cursor::RowChecks& Cursor::rowChecks()
{
    if (rowChecks_)
        return *rowChecks_;
    RowChecks checks;
    for (int c = 0; c < columns_.size(); ++c) {
        const int b = columns_[c].baseField;
        // The counter is left out: it may still be Null in a new record's buffer.
        if (b < 0 || b == base_->counterField)
            continue;
        const FieldInfo& f = base_->fields[b];
        const int bits = (f.required ? NotNull : 0)
            | ((f.type == dbText || f.type == dbMemo) && !f.allowZeroLength ? NotEmpty : 0);
        if (bits)
            checks.fields.append({c, bits});
    }
    for (const auto& index : base_->indexes) {
        if (!index.primary && !index.required)
            continue;
        for (const auto& f : index.fields) {
            const int c = columnIndex(f.name);
            // A query may leave out a field of the index; columnIndex() then gives -1 and there is
            // nothing in the buffer to check.
            if (c >= 0 && base_->fieldIndex(f.name) != base_->counterField)
                checks.indexed.append(c);
        }
    }
    return rowChecks_.emplace(std::move(checks));
}

void Cursor::checkRow()
{
    // Fields come before indexes, so a required field left Null is reported by table and field
    // name, rather than by NullInIndex, which names none.
    const RowChecks& checks = rowChecks();
    for (const auto& [c, bits] : checks.fields) {
        const QVariant& v = buffer_.at(c);
        if (v.isNull()) {
            if (bits & NotNull)
                raise(err::NullNotAllowed, base_->name + '.' + base_->fields[columns_.at(c).baseField].name);
        } else if ((bits & NotEmpty) && v.toString().isEmpty()) {
            raise(err::ZeroLengthNotAllowed, base_->name + '.' + base_->fields[columns_.at(c).baseField].name);
        }
    }
    for (const int c : checks.indexed)
        if (buffer_.at(c).isNull())
            raise(err::NullInIndex);
}

qint64 Cursor::insertRow()
{
    // One statement serves every new record because it names all the base columns, changed or not;
    // a column left alone is bound as Null or as its default.
    if (!insert_) {
        QStringList names, marks;
        for (const auto& c : columns_) {
            if (c.baseField < 0)
                continue;
            names.append(quoteIdentifier(base_->fields[c.baseField].name));
            marks.append(QStringLiteral("?"));
        }
        insert_ = Statement(connection_->handle(), QStringLiteral("INSERT INTO ") + quoteIdentifier(base_->name) + '('
                                                       + names.join(',') + QStringLiteral(") VALUES(") + marks.join(',') + ')');
    }
    // Sized before the loop, which hands out the addresses of its elements; growing it between the
    // binding and the step could move them.
    insertTexts_.resize(columns_.size());
    // Parameters are counted over base columns only, as the marks were: with base fields 2, -1, 0,
    // columns 0 and 2 take parameters 1 and 2.
    int at = 0;
    for (int c = 0; c < columns_.size(); ++c)
        if (columns_[c].baseField >= 0)
            bindStorage(insert_.get(), ++at, stored_[c], &insertTexts_[c]);
    const int rc = connection_->stepWrite(insert_.get());
    // Every parameter is bound again for the next row: no need to clear them.
    sqlite3_reset(insert_.get());
    if (rc != SQLITE_DONE) {
        if (isBusy(rc))
            connection_->raiseBusy(rc, insert_.get());
        raiseStatement(insert_.get(), rc);
    }
    connection_->wrote(writesOfBase());
    // Read at once: another insert on this connection would replace it.
    return sqlite3_last_insert_rowid(connection_->handle());
}

void Cursor::updateRow()
{
    // Runs of updates mostly change the same columns: their text is kept.
    if (dirty_ != updateColumns_ || updateBase_ != base_) {
        // With the second and third of columns a, b, c changed, this gives SET "b"=?,"c"=? WHERE
        // rowid=?, bound below as parameters 1, 2 and, for the rowid, bound + 1 = 3.
        QStringList sets;
        for (int c = 0; c < columns_.size(); ++c)
            if (dirty_[c] && columns_[c].baseField >= 0)
                sets.append(quoteIdentifier(base_->fields[columns_[c].baseField].name) + QStringLiteral("=?"));
        updateSql_ = sets.isEmpty() ? QString()
                                    : QStringLiteral("UPDATE ") + quoteIdentifier(base_->name) + QStringLiteral(" SET ")
                                          + sets.join(',') + QStringLiteral(" WHERE rowid=?");
        updateColumns_ = dirty_;
        updateBase_ = base_;
    }
    // Optimistic: the row must be as it was read at Edit. A conflict stays
    // one until the edit is given up: Update again never writes over the
    // other workstation's change. Nothing written to the table since (the
    // stamp) leaves it as it was read.
    if (optimisticEdit_) {
        const quint64 stamp = connection_->tableStamp(writesOfBase());
        if (stamp != editStamp_) {
            QVector<QVariant> now;
            if (!readBaseRow(editRowid_, &now))
                raise(err::RecordDeleted);
            // All base columns are compared, not just the changed ones: another workstation's
            // change to any of them is a conflict. A stamp moved by a write to some other row
            // passes.
            for (int c = 0; c < columns_.size(); ++c)
                if (columns_[c].baseField >= 0 && !sameValue(now[c], original_[c]))
                    raise(err::DataChanged);
        }
    }
    // Comes after the comparison, so an Update that changes nothing still reports a conflict or a
    // deleted row.
    if (updateSql_.isEmpty())
        return;
    // Kept for runs of updates, as insert_ is for runs of AddNew; from the
    // connection's cache, so that the next recordset on the table finds it.
    if (!update_ || updatePrepared_ != updateSql_) {
        update_ = connection_->acquire(updateSql_);
        updatePrepared_ = updateSql_;
    }
    // Bound straight from the changed columns, in the order of the SET list.
    updateTexts_.resize(columns_.size());
    int bound = 0;
    for (int c = 0; c < columns_.size(); ++c)
        if (dirty_[c] && columns_[c].baseField >= 0)
            bindStorage(update_.get(), ++bound, stored_[c], &updateTexts_[c]);
    sqlite3_bind_int64(update_.get(), bound + 1, editRowid_);
    const int rc = connection_->stepWrite(update_.get());
    sqlite3_reset(update_.get());
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        if (isBusy(rc))
            connection_->raiseBusy(rc, update_.get());
        raiseStatement(update_.get(), rc);
    }
    // The statement ran but found no such rowid: the row has gone since Edit.
    if (sqlite3_changes(connection_->handle()) == 0)
        raise(err::RecordDeleted);
    connection_->wrote(writesOfBase());
}

void Cursor::update()
{
    ensureUsable();
    if (editMode_ == dbEditNone)
        raise(err::UpdateWithoutEdit);
    connection_->ensureWritable();
    checkRow();
    // Lengths are in characters, for changed text columns only: with a size of 50, 50 pass and 51
    // are refused. A refusal here or in checkRow() leaves the edit open, to be corrected and saved
    // again.
    for (int c = 0; c < columns_.size(); ++c)
        if (dirty_[c] && columns_[c].type == dbText && !stored_[c].isNull() && textLength(stored_[c]) > columns_[c].size)
            raise(err::FieldTooSmall);
    const bool adding = editMode_ == dbEditAdd;
    // An optimistic change reads and writes in one transaction of its own.
    const bool own = !adding && optimisticEdit_ && connection_->transactionLevel() == 0 && !connection_->editLockHeld();
    // Without it, another connection could write between the comparison in updateRow() and the
    // UPDATE. Inside a transaction or an edit lock the write lock is already held.
    if (own)
        connection_->beginEditLock();
    qint64 rowid = editRowid_;
    writesBeforeUpdate_ = connection_->localWritesTo(writesOfBase());
    try {
        if (adding)
            rowid = insertRow();
        else
            updateRow();
        // Commits the lock taken just above or the one from a pessimistic edit(), and does nothing
        // if there is none. Should the commit fail, the lock is already marked as gone, and the
        // call in the catch has no effect.
        connection_->endEditLock(true);
    } catch (...) {
        // Only a lock taken here is given back. The lock of a pessimistic Edit stays, so that the
        // same edit can be tried again under it.
        if (own)
            connection_->endEditLock(false);
        throw;
    }
    // Closed before afterWrite(), where reads must give the row and no longer the buffer.
    editMode_ = dbEditNone;
    lastModified_ = rowid;
    hasLastModified_ = true;
    afterWrite(rowid, adding);
}

void Cursor::cancelUpdate()
{
    ensureUsable();
    if (editMode_ == dbEditNone)
        raise(err::UpdateWithoutEdit);
    editMode_ = dbEditNone;
    buffer_.clear();
    stored_.clear();
    dirty_.clear();
    // Rolls back the transaction of a pessimistic edit, with whatever was written inside it; an
    // optimistic edit holds none.
    connection_->endEditLock(false);
}

void Cursor::deleteCurrent()
{
    requireCurrent();
    if (!updatable())
        raise(err::ReadOnly);
    if (editMode_ != dbEditNone)
        cancelUpdate();
    CachedStatement st(*connection_, QStringLiteral("DELETE FROM ") + quoteIdentifier(base_->name)
                                        + QStringLiteral(" WHERE rowid=?"));
    sqlite3_bind_int64(st.get(), 1, current_.rowid);
    st.step();
    // Another connection deleted the row first. It is marked as gone before the error, so that
    // later reads say the same.
    if (sqlite3_changes(connection_->handle()) == 0) {
        deleted_ = true;
        raise(err::RecordDeleted);
    }
    connection_->wrote(writesOfBase());
    deleted_ = true;
    afterDelete();
}

Fields Cursor::fields()
{
    auto s = std::make_shared<FieldsState>();
    s->kind = FieldsState::Columns;
    // The cursor must be owned by a shared_ptr, or this throws.
    s->cursor = shared_from_this();
    for (int c = 0; c < columns_.size(); ++c) {
        auto f = std::make_shared<FieldState>();
        f->kind = FieldState::Column;
        f->cursor = s->cursor;
        f->column = c;
        f->properties = makePropertyOwner(connection_, columns_[c].sourceTable,
                                          columns_[c].sourceField.isEmpty() ? columns_[c].name : columns_[c].sourceField);
        // A computed column belongs to no table field, so its properties are given no connection.
        if (columns_[c].baseField < 0)
            f->properties->connection = nullptr;
        s->items.append(Field(f));
    }
    return Fields(s);
}

std::shared_ptr<const void> Cursor::memo(const void* key, const std::function<std::shared_ptr<const void>()>& make)
{
    // `make` runs once for a key, until the columns are set again; a null result is kept as well.
    // Keys are compared by address, and the caller must cast the answer back to the type it stored
    // under that key.
    auto it = memos_.find(key);
    if (it == memos_.end())
        it = memos_.insert(key, make());
    return it.value();
}

} // namespace dao::detail
