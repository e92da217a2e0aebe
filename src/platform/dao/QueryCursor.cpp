#include "platform/dao/QueryCursor.h"

#include "platform/dao/Errors.h"
#include "platform/dao/RowPool.h"
#include "platform/dao/storage/Types.h"

#include <QSet>
#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace dao::detail {

quint64 QueryCursor::valuesIdentity(sqlite3_stmt* st)
{
    size_t h = 0;
    const int count = sqlite3_column_count(st);
    for (int c = 0; c < count; ++c) {
        const int type = sqlite3_column_type(st, c);
        h = qHash(type, h);
        if (type == SQLITE_INTEGER)
            h = qHash(qint64(sqlite3_column_int64(st, c)), h);
        else if (type == SQLITE_FLOAT)
            h = qHash(sqlite3_column_double(st, c), h);
        else if (type == SQLITE_TEXT)
            h = qHashBits(sqlite3_column_text(st, c), size_t(sqlite3_column_bytes(st, c)), h);
        else if (type == SQLITE_BLOB)
            h = qHashBits(sqlite3_column_blob(st, c), size_t(sqlite3_column_bytes(st, c)), h);
    }
    return h;
}

QueryCursor::QueryCursor(std::shared_ptr<Connection> c, int t, const QString& sourceSql, QString sqliteSql,
                         const sql::QueryShape& shape, QVariantList parameters, QStringList parameterNames)
    : Cursor(std::move(c), t, sourceSql), parameters_(std::move(parameters)), parameterNames_(std::move(parameterNames))
{
    std::shared_ptr<TableInfo> table;
    if (shape.isSingleTable())
        table = connection()->table(shape.table);
    keyed_ = table != nullptr;
    if (keyed_) {
        tableName_ = table->name;
        tableWrites_ = connection()->tableWrites(tableName_);
        const QString keyColumn = ' ' + shape.qualifier + QStringLiteral(".rowid AS ") + kRowid + ',';
        sql_ = sqliteSql.left(shape.selectListAt) + keyColumn + sqliteSql.mid(shape.selectListAt);
        prepareGoingOnAfter(shape, *table, keyColumn.size());
        if (type() == dbOpenDynaset)
            setBase(table);
    } else {
        sql_ = sqliteSql;
    }
    start();
    describeColumns(table);
    fetchMore(1);
    moveTo(0);
}

void QueryCursor::moveLast()
{
    ensureUsable();
    leaveEdit();
    fetchAll();
    moveTo(nextLive(int(keys_.size()) - 1, -1));
}

void QueryCursor::moveNext()
{
    ensureUsable();
    leaveEdit();
    if (eof() && !bof())
        raise(err::NoCurrentRecord);
    moveTo(nextLive(pos_ + 1, 1));
}

// Each row held with its values is taken where it stands, the cursor
// moving onto the last one at the end: no move, and no copy into the
// current record, for every row of a page. As each move does, the cursor
// ends on the row after the last one taken.
qsizetype QueryCursor::readForward(QVector<RecordRead>& into, qsizetype from, const Recordset::KnownRecord& known)
{
    ensureUsable();
    if (editMode() != dbEditNone)
        return Cursor::readForward(into, from, known);
    const qsizetype end = into.size();
    qsizetype at = from;
    ensureFetched(pos_ + int(end - from));   // the page's rows in one run of steps
    RecordRead* const places = into.data();   // one detach check for the page, not one a row
    bool passed = false;   // pos_ stands past the current record
    const auto settle = [&] {
        if (passed)
            moveTo(pos_);
        passed = false;
    };
    const auto take = [&](qint64 rowid, const QVector<QVariant>& values) {
        RecordRead& place = places[at];
        if (!known || !known(pos_, place))
            fillRead(place, rowid, pos_, values);
        ++at;
    };
    try {
        while (at < end && !eof()) {
            if (bof() || deleted()) {
                moveNext();
                continue;
            }
            take(currentRowid(), current().values);
            for (int next = pos_ + 1; at < end; ++next) {
                ensureFetched(next);
                while (next < keys_.size() && gone_[next])
                    ensureFetched(++next);
                if (next >= keys_.size())
                    break;
                const QVector<QVariant>& held = values_.at(next);
                if (held.isEmpty())
                    break;
                pos_ = next;
                passed = true;
                take(keys_[next], held);
            }
            settle();
            moveNext();
        }
    } catch (...) {
        try {
            settle();
        } catch (...) {
            // The first fault is the one reported.
        }
        throw;
    }
    return at - from;
}

void QueryCursor::movePrevious()
{
    ensureUsable();
    leaveEdit();
    if (bof() && !eof())
        raise(err::NoCurrentRecord);
    if (pos_ >= int(keys_.size()))
        fetchAll();
    moveTo(nextLive(qMin(pos_, int(keys_.size())) - 1, -1));
}

long long QueryCursor::recordCount()
{
    ensureUsable();
    if (exhausted_)
        return keys_.size() - goneCount_;
    // Counted without reading every row; changes made here since count too.
    if (fullCount_ < 0) {
        CachedStatement st(*connection(), QStringLiteral("SELECT count(*) FROM (") + sql_ + ')');
        bindParameters(st.get());
        fullCount_ = st.step() ? sqlite3_column_int64(st.get(), 0) : 0;
        addedAtCount_ = added_;
        goneAtCount_ = goneCount_;
    }
    return fullCount_ + (added_ - addedAtCount_) - (goneCount_ - goneAtCount_);
}

long long QueryCursor::absolutePosition()
{
    ensureUsable();
    return (bof() || eof() || deleted()) ? -1 : pos_;
}

void QueryCursor::setAbsolutePosition(long long position)
{
    ensureUsable();
    leaveEdit();
    if (position < 0)
        raise(err::InvalidArgument);
    ensureFetched(int(position));
    if (position >= keys_.size())
        raise(err::InvalidArgument);
    moveTo(int(position));
}

void QueryCursor::requery()
{
    ensureUsable();
    leaveEdit();
    stopStatement();
    suspended_ = false;
    fingerprint_.reset();
    held_.clear();
    place_.clear();
    skipHeld_ = false;
    keys_.clear();
    ids_.clear();
    heldIds_.clear();
    positions_.clear();
    indexed_ = 0;
    values_.clear();
    gone_.clear();
    goneCount_ = 0;
    added_ = 0;
    fullCount_ = -1;
    start();
    fetchMore(1);
    moveTo(0);
}

bool QueryCursor::seekBookmark(qint64 rowid)
{
    ensureUsable();
    leaveEdit();
    int at = positionOf(rowid);
    while (at < 0 && !exhausted_) {
        fetchMore(kFetchChunk * 10);
        at = positionOf(rowid);
    }
    if (at < 0 || gone_[at])
        return false;
    if (keyed_ && base()) {
        QVector<QVariant> probe;
        if (!readBaseRow(rowid, &probe))
            return false;
    }
    // Only a keyed row can be read again; a join's row keeps its values.
    if (keyed_)
        values_.drop(at);
    moveTo(at);
    return !deleted();
}

QVector<qint64> QueryCursor::rowids(qsizetype limit)
{
    ensureUsable();
    QVector<qint64> out;
    if (limit <= 0)
        return out;
    // One step for all: a keyed query keeps values only near where it stops.
    const qsizetype wanted = limit + goneCount_;
    if (keys_.size() < wanted)
        fetchMore(int(std::min<qsizetype>(wanted - keys_.size(), std::numeric_limits<int>::max())));
    for (qsizetype at = 0; at < keys_.size() && out.size() < limit; ++at)
        if (!gone_[at])
            out.append(keys_[at]);
    return out;
}

std::shared_ptr<Cursor> QueryCursor::clone()
{
    return std::make_shared<QueryCursor>(connection(), type(), name(), QString(), parameters_, parameterNames_,
                                         *this);
}

// Copy for Clone: same query, same position.
QueryCursor::QueryCursor(std::shared_ptr<Connection> c, int t, const QString& n, const QString&, QVariantList parameters,
                         QStringList parameterNames, const QueryCursor& from)
    : Cursor(std::move(c), t, n), parameters_(std::move(parameters)), parameterNames_(std::move(parameterNames))
{
    sql_ = from.sql_;
    goingOnAfter_ = from.goingOnAfter_;
    afterSql_ = from.afterSql_;
    placeSql_ = from.placeSql_;
    keyed_ = from.keyed_;
    tableName_ = from.tableName_;
    tableWrites_ = from.tableWrites_;
    setBase(from.base());
    setColumns(from.columns());
    setLockEdits(from.lockEdits());
    setReadOnlyOpen(from.readOnlyOpen());
    start();
    fetchMore(1);
    if (!from.bof() && !from.eof() && !from.deleted() && keyed_)
        seekBookmark(from.current().rowid);
    else
        moveTo(0);
}

void QueryCursor::afterWrite(qint64 rowid, bool added)
{
    fullCount_ = -1;
    if (added) {
        // New rows show at the end of a dynaset.
        fetchAll();
        if (positionOf(rowid) < 0) {
            keys_.append(rowid);
            gone_.append(false);
            ++added_;
        }
        return;
    }
    const int at = positionOf(rowid);
    if (at >= 0) {
        // Columns that are all fields of the table show what was written:
        // no need to read the row again.
        if (plainColumns())
            values_.set(at, writtenValues());
        else
            values_.drop(at);
        moveTo(at);
    }
}

void QueryCursor::afterDelete()
{
    if (pos_ >= 0 && pos_ < keys_.size() && !gone_[pos_]) {
        gone_[pos_] = true;
        ++goneCount_;
    }
    markDeleted();
}

bool QueryCursor::currentUnchangedSinceRead()
{
    return currentTrusted_ && !deleted() && base() && currentStamp_ == connection()->tableStamp(writesOfBase());
}

// `skip`: the rows SQLite passes over before the first one stepped.
void QueryCursor::start(qsizetype skip)
{
    if (skip > 0 && skipSql_.isEmpty())
        skipSql_ = QStringLiteral("SELECT * FROM (") + sql_ + QStringLiteral(") LIMIT -1 OFFSET ") + kSkipPlace;
    startStatement(skip > 0 ? skipSql_ : sql_, [skip](sqlite3_stmt* st) {
        if (skip > 0)
            sqlite3_bind_int64(st, sqlite3_bind_parameter_index(st, kSkipPlace), skip);
    });
}

// The query run again after a column was added or dropped.
// `st` has `extra` columns of its own after the query's.
bool QueryCursor::columnsChanged(sqlite3_stmt* st, int extra) const
{
    const int first = firstValueColumn();
    if (sqlite3_column_count(st) - first - extra != columns().size())
        return true;
    for (int i = 0; i < columns().size(); ++i)
        if (columns()[i].name != QString::fromUtf8(sqlite3_column_name(st, i + first)))
            return true;
    return false;
}

void QueryCursor::followColumns()
{
    std::shared_ptr<TableInfo> table = keyed_ ? connection()->table(tableName_) : nullptr;
    if (table && type() == dbOpenDynaset)
        setBase(table);
    describeColumns(table);
    // Rows held on the old columns are read again by their key.
    if (!keyed_)
        return;
    values_.dropAll();
    if (pos_ >= 0 && pos_ < keys_.size() && !deleted())
        moveTo(pos_);
}

void QueryCursor::stopStatement()
{
    if (kept_)
        takeBack();
    notedAt_ = -1;
    registration_.reset();
    stmt_ = Statement();
    reload_ = Statement();
}

// Marks the end of the rows; an error ends them too.
void QueryCursor::finish()
{
    exhausted_ = true;
    held_.clear();
    heldIds_.clear();
    stopStatement();
}

void QueryCursor::failStep(int rc)
{
    const QString statement = statementText(stmt_.get());
    finish();
    raiseSqlite(connection()->handle(), rc, {}, statement);
}

bool QueryCursor::plainColumns()
{
    if (plainColumns_ < 0) {
        bool plain = base() != nullptr;
        QSet<int> fields;
        for (const auto& c : columns()) {
            const int f = plain && c.sourceTable == base()->name ? base()->fieldIndex(c.sourceField) : -1;
            plain = f >= 0 && !fields.contains(f);
            fields.insert(f);
        }
        plainColumns_ = plain ? 1 : 0;
    }
    return plainColumns_ == 1;
}

// Where a key stands among the rows read, -1 when not read yet.
int QueryCursor::positionOf(qint64 key)
{
    for (; indexed_ < keys_.size(); ++indexed_)
        if (!positions_.contains(keys_[indexed_]))
            positions_.insert(keys_[indexed_], int(indexed_));
    return positions_.value(key, -1);
}

void QueryCursor::describeColumns(const std::shared_ptr<TableInfo>& table)
{
    QVector<Column> described;
    const int count = sqlite3_column_count(stmt_.get());
    QHash<QString, std::shared_ptr<TableInfo>> seen;
    if (table)
        seen.insert(table->name, table);
    for (int i = firstValueColumn(); i < count; ++i) {
        Column c;
        c.name = QString::fromUtf8(sqlite3_column_name(stmt_.get(), i));
        const char* origin = sqlite3_column_origin_name(stmt_.get(), i);
        const char* source = sqlite3_column_table_name(stmt_.get(), i);
        c.sourceTable = QString::fromUtf8(source ? source : "");
        c.sourceField = QString::fromUtf8(origin ? origin : "");
        if (!c.sourceTable.isEmpty() && !seen.contains(c.sourceTable))
            seen.insert(c.sourceTable, connection()->table(c.sourceTable));
        auto info = c.sourceTable.isEmpty() ? nullptr : seen.value(c.sourceTable);
        const int f = info ? info->fieldIndex(c.sourceField) : -1;
        if (f >= 0) {
            c.type = info->fields[f].type;
            c.size = info->fields[f].size;
            c.attributes = info->fields[f].attributes;
            if (table && info == table && type() == dbOpenDynaset && f != table->counterField) {
                c.baseField = f;
                c.attributes |= dbUpdatableField;
            }
        } else {
            c.type = declaredType(stmt_.get(), i);
        }
        described.append(c);
    }
    setColumns(std::move(described));
    typesKnown_ = allTyped();
}

// `withValues` false: the keys alone, as a search walking past the rows
// reads them.
void QueryCursor::fetchMore(int count, bool withValues)
{
    if (kept_)
        takeBack();
    if (exhausted_)
        return;
    if (!stmt_) {
        if (!suspended_)
            return;
        reopen();
        if (exhausted_)
            return;
    }
    const qsizetype target = keys_.size() + count;
    while (keys_.size() < target) {
        const int rc = plainRun(withValues, target) ? takeRun(target) : connection()->stepRead(stmt_.get());
        if (rc == SQLITE_OK)   // the run reached the target
            return;
        if (rc == SQLITE_DONE) {
            finish();
            return;
        }
        if (rc != SQLITE_ROW) {
            // A rollback aborts open reads: go on as after a suspension.
            if ((rc & 0xFF) == SQLITE_ABORT) {
                reopen();
                if (exhausted_)
                    return;
                continue;
            }
            failStep(rc);
        }
        // A long jump keeps the keys, and values only near where it lands.
        takeRow(!keyed_ || (withValues && target - keys_.size() <= kKeptValues));
    }
}

// The values of the row the statement stands on, read into `row`: a row
// let go earlier, by this cursor or another, when the pool held one.
QVector<QVariant> QueryCursor::readValues(QVector<QVariant> row)
{
    // Sized at once and filled through one pointer: no growth or detach
    // check for each value.
    const int first = firstValueColumn();
    // Read once: the calls of the loop would have them read again at each
    // value.
    const Column* const cols = columns().constData();
    const int count = int(columns().size());
    QVariant* out = row.data();
    // A text equal to the row before's shares its string: lists repeat
    // types, units and families down their rows, and each string shared is
    // one conversion and allocation less.
    const QVector<QVariant>& last = values_.at(keys_.size() - 1);
    const QVariant* const lastValues = last.size() == count ? last.constData() : nullptr;
    sqlite3_stmt* st = stmt_.get();
    for (int c = 0; c < count; ++c) {
        const int type = cols[c].type;
        if (type != dbText && type != dbMemo) {
            out[c] = fromStorage(type, st, first + c);
            continue;
        }
        // One look-up of the column for its text and size: the connection
        // serves one thread, so the value needs no guard.
        sqlite3_value* value = sqlite3_column_value(st, first + c);
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        const int bytes = text ? sqlite3_value_bytes(value) : 0;
        if (lastValues && storedTextEquals(lastValues[c], text, bytes))
            out[c] = lastValues[c];
        else
            textFromStorageInto(out[c], st, first + c, text, bytes);
    }
    return row;
}

// Whether the rows up to `target` can be taken by takeRun: a keyed query
// read with its values, no row held from before a suspension to pass over,
// and none written here that the statement could show again. Nothing of it
// changes while the statement steps, so it is asked once for a run.
bool QueryCursor::plainRun(bool withValues, qsizetype target) const
{
    return keyed_ && withValues && typesKnown_ && keys_.size() > 1 && target - keys_.size() <= kKeptValues
        && held_.isEmpty() && heldIds_.isEmpty() && added_ == 0 && !skipHeld_ && !wroteSinceStart();
}

// Steps and takes rows as takeRow would, up to `target`, without its checks
// for each row. Gives the code of the step that ended the run, SQLITE_OK when
// the target was reached.
int QueryCursor::takeRun(qsizetype target)
{
    RowPool::Run pool;
    const qsizetype width = columns().size();
    bool stepped = false;   // a row of the run read: the statement is under way
    while (keys_.size() < target) {
        const int rc = stepped ? Connection::stepReadOn(stmt_.get()) : connection()->stepRead(stmt_.get());
        if (rc != SQLITE_ROW)
            return rc;
        stepped = true;
        const qint64 key = sqlite3_column_int64(stmt_.get(), 0);
        values_.set(keys_.size(), readValues(pool.take(width)));
        keys_.append(key);
        gone_.append(false);
    }
    return SQLITE_OK;
}

// The row the statement stands on, unless it is held already.
void QueryCursor::takeRow(bool withValues)
{
    if (!typesKnown_) {
        for (int c = 0; c < columns().size(); ++c)
            if (columns()[c].type == 0)
                setColumnType(c, typeOfValue(stmt_.get(), c + firstValueColumn()));
        typesKnown_ = allTyped();
    }
    const qint64 key = keyed_ ? sqlite3_column_int64(stmt_.get(), 0) : qint64(keys_.size());
    if (!held_.isEmpty() && held_.contains(key))
        return;
    const quint64 id = keyed_ ? 0 : valuesIdentity(stmt_.get());
    if (!heldIds_.isEmpty()) {
        if (auto it = heldIds_.find(id); it != heldIds_.end()) {
            if (--it.value() == 0)
                heldIds_.erase(it);
            return;
        }
    }
    // The statement sees this connection's writes: a row read already
    // that a write moved further down the order comes again there.
    if (keyed_ && (added_ > 0 || skipHeld_ || wroteSinceStart()) && positionOf(key) >= 0)
        return;
    if (keyed_ && !withValues) {   // the key alone, as a search walks on: nothing held
        keys_.append(key);
        gone_.append(false);
        return;
    }
    QVector<QVariant> row;
    if (withValues)
        row = readValues(RowPool::take(columns().size()));
    if (keys_.size() == 1) {
        // Past the first row a list is being paged: room for a few pages
        // saves the copies of growing one row at a time.
        keys_.reserve(256);
        gone_.reserve(256);
        values_.reserve(256);
    }
    keys_.append(key);
    if (!keyed_)
        ids_.append(id);
    values_.set(keys_.size() - 1, std::move(row));
    gone_.append(false);
}

void QueryCursor::fetchAll()
{
    while (!exhausted_)
        fetchMore(std::numeric_limits<int>::max());
}

void QueryCursor::ensureFetched(int at)
{
    // The statement stays open: a move steps it just as far as needed.
    if (at >= keys_.size() && !exhausted_)
        fetchMore(at - int(keys_.size()) + 1);
}

int QueryCursor::nextLive(int at, int step)
{
    while (true) {
        if (at < 0)
            return -1;
        ensureFetched(at);
        if (at >= keys_.size())
            return int(keys_.size());
        if (!gone_[at])
            return at;
        at += step;
    }
}

void QueryCursor::moveTo(int at)
{
    // A column added or dropped while the query was let go: it runs
    // again on the new columns.
    if (suspended_ && schemaAtStart_ != connection()->schemaGeneration())
        reopen();
    ensureFetched(at);
    if (keys_.isEmpty()) {
        pos_ = 0;
        setEmpty();
        return;
    }
    if (at < 0) {
        pos_ = -1;
        setNoCurrent(false);
        return;
    }
    if (at >= keys_.size()) {
        pos_ = int(keys_.size());
        setNoCurrent(true);
        return;
    }
    pos_ = at;
    // A query let go goes on after the last row it read: on the last row
    // held, it reads on now, before the caller changes that row and
    // takes it out of the query.
    if (suspended_ && at + 1 >= keys_.size())
        ensureFetched(at + 1);
    Row row;
    row.rowid = keys_[at];
    currentTrusted_ = false;
    if (values_.at(at).isEmpty()) {
        // Read under the write lock, where the stamp costs nothing: the
        // row stays what the table holds until the stamp moves.
        const bool locked = base() && connection()->holdsWriteLock();
        const quint64 stamp = locked ? connection()->tableStamp(writesOfBase()) : 0;
        if (!reload(at)) {
            setCurrentGone(keys_[at]);   // gone since it was read
            return;
        }
        currentTrusted_ = locked;
        currentStamp_ = stamp;
    }
    row.values = values_.at(at);
    setCurrent(std::move(row));
    // Only a keyed row can be read again: a join's rows keep their values.
    if (keyed_)
        values_.keepAround(at, kKeptBehind, kKeptValues);
}

// Reads a row again by key: from the query when it still matches, else
// from its table.
bool QueryCursor::reload(int at)
{
    if (!keyed_)
        return false;
    // Kept for the walk that reads each row by key; reset after each use,
    // so that it holds no read.
    if (!reload_) {
        if (reloadSql_.isEmpty())
            reloadSql_ = QStringLiteral("SELECT * FROM (") + sql_ + QStringLiteral(") WHERE ") + kRowid + QStringLiteral("=:") + kRowid;
        reload_ = Statement(connection()->handle(), reloadSql_);
        // A named place comes after the query's own: a high number would
        // make every use of the statement clear that many places.
        reloadPlace_ = sqlite3_bind_parameter_index(reload_.get(), kReloadPlace);
    }
    sqlite3_stmt* st = reload_.get();
    bindParameters(st);
    sqlite3_bind_int64(st, reloadPlace_, keys_[at]);
    QVector<QVariant> row(columns().size());
    const int rc = connection()->stepRead(st);
    if (rc == SQLITE_ROW)
        for (int c = 0; c < columns().size(); ++c)
            row[c] = fromStorage(columns()[c].type, st, c + 1);
    // Every place is bound again at the next use: no need to clear them.
    sqlite3_reset(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        if (isBusy(rc))
            connection()->raiseBusy(rc, st);
        raiseStatement(st, rc);
    }
    if (rc == SQLITE_DONE && (!base() || !readBaseRow(keys_[at], &row)))
        return false;
    values_.set(at, std::move(row));
    return true;
}

std::shared_ptr<Cursor> openQueryCursor(const std::shared_ptr<Connection>& connection, const QString& sql, int type,
                                        const QVariantList& parameters, const QStringList& parameterNames)
{
    QString sqliteSql;
    sql::QueryShape shape;
    QStringList names = parameterNames;
    // A bare table name reads the whole table.
    auto table = sql.contains(' ') ? nullptr : connection->table(sql);
    if (table) {
        const QString head = QStringLiteral("SELECT");
        sqliteSql = head + QStringLiteral(" * FROM ") + quoteIdentifier(table->name);
        shape.table = table->name;
        shape.qualifier = quoteIdentifier(table->name);
        shape.selectListAt = head.size();
    } else {
        const sql::Translation t = sql::translate(sql);
        if (t.isAction)
            raise(err::CannotExecuteSelect);   // an action query opens no recordset
        sqliteSql = t.sql;
        shape = t.shape;
        if (names.isEmpty())
            names = t.parameters;
    }
    return std::make_shared<QueryCursor>(connection, type, sql, sqliteSql, shape, parameters, names);
}

} // namespace dao::detail
