#include "platform/dao/Cursor.h"

#include "platform/dao/Errors.h"
#include "platform/dao/RowPool.h"
#include "platform/dao/RowWindow.h"
#include "platform/dao/Sqlite.h"
#include "platform/dao/storage/Types.h"
#include "platform/dao/sql/Translate.h"

#include <QSet>
#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace dao::detail {

namespace {

const QString kRowid = QStringLiteral("__rowid__");
constexpr const char* kReloadPlace = ":__rowid__";
constexpr const char* kSkipPlace = ":__skip__";
constexpr const char* kAfterPlace = ":__after%1__";   // the sort values of the row to go on after
constexpr int kFetchChunk = 1000;
constexpr int kKeptValues = 2000;   // rows of values kept around the current one
// Above it, fewer: a list paged down lets its rows go while they are still
// in the processor's cache, and reads the next ones over them. A page up
// further than this reads each row again by key.
constexpr int kKeptBehind = 256;
constexpr int kReadAhead = 16;      // rows read before a suspension lets go
// A walk that lets go at every call runs the query again each time it goes
// past the rows read ahead: twice as many each time, up to this many, keep
// a long walk linear but for a few runs.
constexpr int kMostReadAhead = 1024;
static_assert(kMostReadAhead < kKeptValues, "rows read ahead keep their values");

// A row of a query without a key is told by its values: a join's or a
// grouping's row has no rowid the query could be asked for again.
quint64 valuesIdentity(sqlite3_stmt* st)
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

struct ValueFree {
    void operator()(sqlite3_value* v) const { sqlite3_value_free(v); }
};
using OwnedValue = std::unique_ptr<sqlite3_value, ValueFree>;

} // namespace

// A dynaset or snapshot: the statement is stepped as rows are reached; a
// dynaset on one table keeps the rowids of the rows as its keys and reads a
// row again by key when its values were let go. A write of this connection
// may suspend the statement (its snapshot went stale): the next read runs the
// query again and goes on after the rows already held.
class QueryCursor : public Cursor, private Reader {
public:
    QueryCursor(std::shared_ptr<Connection> c, int t, const QString& sourceSql, QString sqliteSql,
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

    ~QueryCursor() override { stopStatement(); }

    void release() override { stopStatement(); }

    void suspend() override
    {
        // A few rows ahead are read first: the query goes on after the last of
        // them, which a loop changing the rows it walks has not reached yet.
        for (int i = 0; i < readAhead_ && stmt_; ++i) {
            const int rc = sqlite3_step(stmt_.get());
            if (rc == SQLITE_DONE) {
                finish();
                return;
            }
            if (rc != SQLITE_ROW)
                break;
            takeRow(true);
        }
        // Taken while the read is still held: no lock is waited for.
        notePlace();
        fingerprint_ = stmt_ ? std::optional<Fingerprint>(fingerprint()) : std::nullopt;
        stopStatement();
        suspended_ = true;
    }

    void resume() noexcept override
    {
        // Where a reader holds off writers it reads again only when asked to.
        if (!suspended_ || connection()->readersBlockWriters())
            return;
        try {
            reopen();
        } catch (...) {
            // Tried again, and reported, at the next read.
            stopStatement();
            held_.clear();
            heldIds_.clear();
            exhausted_ = false;
            suspended_ = true;
            fingerprint_.reset();
        }
    }

    void moveFirst() override { ensureUsable(); leaveEdit(); moveTo(nextLive(0, 1)); }

    void moveLast() override
    {
        ensureUsable();
        leaveEdit();
        fetchAll();
        moveTo(nextLive(int(keys_.size()) - 1, -1));
    }

    void moveNext() override
    {
        ensureUsable();
        leaveEdit();
        if (eof() && !bof())
            raise(err::NoCurrentRecord);
        moveTo(nextLive(pos_ + 1, 1));
    }

    // Each row held with its values is taken where it stands, the cursor
    // moving onto the last one at the end: no move, and no copy into the
    // current record, for every row of a page.
    qsizetype readForward(QVector<RecordRead>& into, qsizetype from, const Recordset::KnownRecord& known) override
    {
        ensureUsable();
        if (editMode() != dbEditNone)
            return Cursor::readForward(into, from, known);
        qsizetype at = from;
        ensureFetched(pos_ + int(into.size() - from));   // the page's rows in one run of steps
        bool passed = false;   // pos_ stands past the current record
        // The values held at pos_ once passed, looked up once a row.
        const QVector<QVariant>* passedValues = nullptr;
        const auto settle = [&] {
            if (passed)
                moveTo(pos_);
            passed = false;
        };
        try {
            while (at < into.size() && !eof()) {
                const bool live = passed || (!bof() && !deleted());
                if (live) {
                    RecordRead& place = into[at];
                    if (!known || !known(pos_, place))
                        fillRead(place, passed ? keys_[pos_] : currentRowid(), pos_,
                                 passed ? *passedValues : current().values);
                    ++at;
                }
                if (live && at < into.size()) {
                    int next = pos_ + 1;
                    ensureFetched(next);
                    while (next < keys_.size() && gone_[next])
                        ensureFetched(++next);
                    if (next < keys_.size()) {
                        const QVector<QVariant>& held = values_.at(next);
                        if (!held.isEmpty()) {
                            pos_ = next;
                            passed = true;
                            passedValues = &held;
                            continue;
                        }
                    }
                }
                settle();
                moveNext();
            }
            settle();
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

    void movePrevious() override
    {
        ensureUsable();
        leaveEdit();
        if (bof() && !eof())
            raise(err::NoCurrentRecord);
        if (pos_ >= int(keys_.size()))
            fetchAll();
        moveTo(nextLive(qMin(pos_, int(keys_.size())) - 1, -1));
    }

    long long recordCount() override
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

    long long absolutePosition() override
    {
        ensureUsable();
        return (bof() || eof() || deleted()) ? -1 : pos_;
    }

    void setAbsolutePosition(long long position) override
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

    void requery() override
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

    bool seekBookmark(qint64 rowid) override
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

    QVector<qint64> rowids(qsizetype limit) override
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

    void find(const QString& criteria, bool forward, bool fromEnds) override
    {
        ensureUsable();
        leaveEdit();
        const QString where = sql::translateCriteria(criteria);
        int at = fromEnds ? (forward ? 0 : -1) : (forward ? pos_ + 1 : pos_ - 1);
        if (fromEnds && !forward) {
            fetchAll();
            at = int(keys_.size()) - 1;
        }
        if (!fromEnds && (bof() || eof()))
            at = forward ? 0 : int(keys_.size()) - 1;
        setNoMatch(true);
        if (at < 0)
            return;
        std::optional<int> found = walkFind(where, at, forward);
        if (!found)
            found = setFind(where, at, forward);
        if (*found >= 0) {
            setNoMatch(false);
            moveTo(*found);
        }
    }

    std::shared_ptr<Cursor> clone() override
    {
        return std::make_shared<QueryCursor>(connection(), type(), name(), QString(), parameters_, parameterNames_,
                                             *this);
    }

    // Copy for Clone: same query, same position.
    QueryCursor(std::shared_ptr<Connection> c, int t, const QString& n, const QString&, QVariantList parameters,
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

    void afterWrite(qint64 rowid, bool added) override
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

    void afterDelete() override
    {
        if (pos_ >= 0 && pos_ < keys_.size() && !gone_[pos_]) {
            gone_[pos_] = true;
            ++goneCount_;
        }
        markDeleted();
    }

protected:
    bool holdsRead() const override { return stmt_ && !exhausted_; }

    void letGo() noexcept override
    {
        try {
            suspend();
        } catch (...) {
            // Read again, and any fault reported, at the next read.
            stopStatement();
            suspended_ = true;
            fingerprint_.reset();
        }
    }

    bool currentUnchangedSinceRead() override
    {
        return currentTrusted_ && !deleted() && base() && currentStamp_ == connection()->tableStamp(writesOfBase());
    }

private:
    // The rows of the query in its order, with whether each meets the
    // criteria in a last column. A keyed query's columns come first as the
    // cursor's own statement has them, so that it can read on from it.
    QString matchSql(const QString& where) const
    {
        return QStringLiteral("SELECT ") + (keyed_ ? QStringLiteral("*") : kRowid) + QStringLiteral(", CASE WHEN (") + where
            + QStringLiteral(") THEN 1 ELSE 0 END FROM (") + keyedSql() + QStringLiteral(") LIMIT -1 OFFSET ") + kSkipPlace;
    }

    // The query with a key on every row: its own, or its place in the order.
    QString keyedSql() const
    {
        return keyed_ ? sql_
                      : QStringLiteral("SELECT row_number() OVER () - 1 AS ") + kRowid + QStringLiteral(", * FROM (")
                            + sql_ + ')';
    }

    // The first match from `at` on, or the last one up to it, read by
    // stepping the query with the criteria beside the rows held: no key is
    // gathered, and a forward search stops at its match. Rows the query
    // returns in another order than it did (ties of the sort, rows changed
    // since) leave it to setFind: nothing when they do, -1 when none matches.
    std::optional<int> walkFind(const QString& where, int at, bool forward)
    {
        // Forward, the rows above `at` are skipped inside the query: only the
        // rows walked must be in step, a row deleted here counting for none.
        const int from = forward ? int(std::min<qsizetype>(at, keys_.size())) : 0;
        const int skipped = from - int(std::count(gone_.cbegin(), gone_.cbegin() + from, true));
        CachedStatement st(*connection(), matchSql(where));
        bindParameters(st.get());
        sqlite3_bind_int64(st.get(), sqlite3_bind_parameter_index(st.get(), kSkipPlace), skipped);
        const int matchColumn = sqlite3_column_count(st.get()) - 1;
        // The rows skipped are the ones held once a row walked matched its key.
        bool inStep = from == 0;
        int last = -1;
        for (int i = from;; ++i) {
            while (i < keys_.size() && gone_[i])
                ++i;   // deleted here: the query no longer returns it
            if (!forward && i > at)
                return last;
            if (forward && i >= keys_.size() && !exhausted_) {
                if (inStep && canReadOnFrom(st.get()))
                    return readOnToMatch(st.take(), matchColumn);
                fetchMore(1, false);
            }
            const bool row = st.step();
            if (i >= keys_.size())
                return row ? std::nullopt : std::optional<int>(-1);
            if (!row || keys_[i] != sqlite3_column_int64(st.get(), 0))
                return std::nullopt;
            inStep = true;
            if (sqlite3_column_int(st.get(), matchColumn) != 0) {
                if (forward && i >= at)
                    return i;
                last = i;
            }
        }
    }

    // The search query stands just after the last row held, in step with
    // the rows read: it can take the place of the cursor's own statement
    // when both give a keyed row the same columns and no row read before a
    // suspension, nor added here, waits to be left out.
    bool canReadOnFrom(sqlite3_stmt* match) const
    {
        return keyed_ && stmt_ && !suspended_ && held_.isEmpty() && added_ == 0 && !columnsChanged(match, 1);
    }

    // Reads on from the search query, which becomes the cursor's statement:
    // each row is stepped once, not once for the search and once for the
    // cursor. The position of the first match, -1 when none is left.
    int readOnToMatch(Statement st, int matchColumn)
    {
        stmt_ = std::move(st);
        for (;;) {
            const int rc = connection()->stepRead(stmt_.get());
            if (rc == SQLITE_DONE) {
                finish();
                return -1;
            }
            if (rc != SQLITE_ROW)
                failStep(rc);
            takeRow(false);
            if (sqlite3_column_int(stmt_.get(), matchColumn) != 0)
                return int(keys_.size()) - 1;
        }
    }

    // The matching keys in one query, then the first of them in order.
    int setFind(const QString& where, int at, bool forward)
    {
        QSet<qint64> matching;
        {
            CachedStatement st(*connection(), QStringLiteral("SELECT ") + kRowid + QStringLiteral(" FROM (") + keyedSql()
                                                + QStringLiteral(") WHERE ") + where);
            bindParameters(st.get());
            while (st.step())
                matching.insert(sqlite3_column_int64(st.get(), 0));
        }
        while (at >= 0) {
            ensureFetched(at);
            if (at >= keys_.size())
                break;
            if (!gone_[at] && matching.contains(keys_[at]))
                return at;
            at += forward ? 1 : -1;
        }
        return -1;
    }

    // `skip`: the rows SQLite passes over before the first one stepped.
    void start(qsizetype skip = 0)
    {
        if (skip > 0 && skipSql_.isEmpty())
            skipSql_ = QStringLiteral("SELECT * FROM (") + sql_ + QStringLiteral(") LIMIT -1 OFFSET ") + kSkipPlace;
        startStatement(skip > 0 ? skipSql_ : sql_, [skip](sqlite3_stmt* st) {
            if (skip > 0)
                sqlite3_bind_int64(st, sqlite3_bind_parameter_index(st, kSkipPlace), skip);
        });
    }

    // `bindPlaces` binds the places the text adds to the query's own.
    template <class Bind>
    void startStatement(const QString& sql, Bind bindPlaces)
    {
        stmt_ = connection()->acquire(sql);
        schemaAtStart_ = connection()->schemaGeneration();
        registration_.emplace(*connection(), static_cast<Reader&>(*this));
        if (tableWrites_)
            writesAtStart_ = connection()->localWritesTo(tableWrites_);
        bindParameters(stmt_.get());
        bindPlaces(stmt_.get());
        exhausted_ = false;
        if (!columns().isEmpty() && columnsChanged(stmt_.get()))
            followColumns();
    }

    // A query sorted up on columns of its table, with the rowid breaking
    // ties, goes on after a row from that row's values through the index
    // of the sort: no row before it is stepped again, however far down.
    // The texts that do it are made at the first suspension.
    void prepareGoingOnAfter(const sql::QueryShape& shape, const TableInfo& table, qsizetype inserted)
    {
        if (shape.orderTerms.isEmpty() || shape.orderByAt < 0 || shape.orderByAt + inserted > sql_.size())
            return;
        for (const QString& field : shape.orderFields)
            if (table.fieldIndex(field) < 0)
                return;
        const QString rowid = shape.qualifier + QStringLiteral(".rowid");
        sql_ += QStringLiteral(", ") + rowid;
        goingOnAfter_ = std::make_shared<GoingOnAfter>(GoingOnAfter{
            shape.orderTerms, rowid, quoteIdentifier(table.name) + QStringLiteral(" AS ") + shape.qualifier,
            shape.conditionAt < 0 ? -1 : shape.conditionAt + inserted, shape.orderByAt + inserted});
    }

    void makeGoingOnAfterTexts()
    {
        const GoingOnAfter& g = *goingOnAfter_;
        QStringList marks;
        for (int i = 0; i <= g.terms.size(); ++i)
            marks << QString::fromLatin1(kAfterPlace).arg(i);
        const QString after = QStringLiteral("(") + g.terms.join(QStringLiteral(", ")) + QStringLiteral(", ") + g.rowid
            + QStringLiteral(") > (") + marks.join(QStringLiteral(", ")) + ')';
        if (g.conditionAt >= 0)
            afterSql_ = sql_.left(g.conditionAt) + '(' + sql_.mid(g.conditionAt, g.orderByAt - g.conditionAt)
                + QStringLiteral(") AND ") + after + sql_.mid(g.orderByAt);
        else
            afterSql_ = sql_.left(g.orderByAt) + QStringLiteral(" WHERE ") + after + sql_.mid(g.orderByAt);
        placeSql_ = QStringLiteral("SELECT ") + g.terms.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + g.from
            + QStringLiteral(" WHERE ") + g.rowid + QStringLiteral(" = ?1");
    }

    // The sort values of the row the statement stands on, read while it still
    // holds its read. None when a value is Null: a row value compared with
    // Null tells nothing, and such rows sort first, where little is skipped.
    void notePlace() noexcept
    {
        place_.clear();
        if (!goingOnAfter_ || !stmt_ || sqlite3_data_count(stmt_.get()) == 0)
            return;
        try {
            if (afterSql_.isEmpty())
                makeGoingOnAfterTexts();
            CachedStatement st(*connection(), placeSql_);
            sqlite3_bind_int64(st.get(), 1, sqlite3_column_int64(stmt_.get(), 0));
            if (sqlite3_step(st.get()) != SQLITE_ROW)
                return;
            const int count = sqlite3_column_count(st.get());
            for (int i = 0; i < count; ++i) {
                if (sqlite3_column_type(st.get(), i) == SQLITE_NULL) {
                    place_.clear();
                    return;
                }
                place_.emplace_back(sqlite3_value_dup(sqlite3_column_value(st.get(), i)));
            }
            place_.emplace_back(sqlite3_value_dup(sqlite3_column_value(stmt_.get(), 0)));
            for (const OwnedValue& v : place_)
                if (!v) {
                    place_.clear();
                    return;
                }
            placeSchema_ = connection()->schemaGeneration();
        } catch (...) {
            // Without a place the query goes on the longer way.
            place_.clear();
        }
    }

    // Goes on after the place noted at the suspension. Rows written since
    // may have moved a row already read below it: those are passed over.
    bool resumeAfterPlace()
    {
        std::vector<OwnedValue> place = std::exchange(place_, {});
        if (place.empty() || keys_.isEmpty() || placeSchema_ != connection()->schemaGeneration())
            return false;
        const std::optional<Fingerprint> before = std::exchange(fingerprint_, std::nullopt);
        if (!before || *before != fingerprint())
            skipHeld_ = true;
        held_.clear();
        startStatement(afterSql_, [&place](sqlite3_stmt* st) {
            for (size_t i = 0; i < place.size(); ++i) {
                const QByteArray name = QString::fromLatin1(kAfterPlace).arg(i).toLatin1();
                sqlite3_bind_value(st, sqlite3_bind_parameter_index(st, name.constData()), place[i].get());
            }
        });
        return true;
    }

    // The query run again after a column was added or dropped.
    // `st` has `extra` columns of its own after the query's.
    bool columnsChanged(sqlite3_stmt* st, int extra = 0) const
    {
        const int first = firstValueColumn();
        if (sqlite3_column_count(st) - first - extra != columns().size())
            return true;
        for (int i = 0; i < columns().size(); ++i)
            if (columns()[i].name != QString::fromUtf8(sqlite3_column_name(st, i + first)))
                return true;
        return false;
    }

    void followColumns()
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

    void bindParameters(sqlite3_stmt* st) const { bindDeclared(st, parameterNames_, parameters_); }

    void stopStatement()
    {
        registration_.reset();
        stmt_ = Statement();
        reload_ = Statement();
    }

    // Marks the end of the rows; an error ends them too.
    void finish()
    {
        exhausted_ = true;
        held_.clear();
        heldIds_.clear();
        stopStatement();
    }

    [[noreturn]] void failStep(int rc)
    {
        const QString statement = statementText(stmt_.get());
        finish();
        raiseSqlite(connection()->handle(), rc, {}, statement);
    }

    // One more row while resuming: false at the end, the engine's error otherwise.
    bool stepRow()
    {
        const int rc = connection()->stepRead(stmt_.get());
        if (rc == SQLITE_DONE)
            return false;
        if (rc != SQLITE_ROW)
            failStep(rc);
        return true;
    }

    // Steps the statement to the row of `key` (the key column), or to its end.
    bool stepTo(qint64 key, std::optional<qint64>* lastHeld)
    {
        for (;;) {
            if (!stepRow())
                return false;
            const qint64 k = sqlite3_column_int64(stmt_.get(), 0);
            if (k == key)
                return true;
            if (held_.contains(k))
                *lastHeld = k;
        }
    }

    // What tells that nothing was written: other connections' commits, this
    // one's writes (counted by SQLite as they happen, before the layer tells
    // them) and its schema changes.
    struct Fingerprint {
        quint64 stamp = 0;
        qint64 changes = 0;
        quint64 schema = 0;
        bool operator==(const Fingerprint&) const = default;
    };

    Fingerprint fingerprint()
    {
        return {connection()->changeStamp(), sqlite3_total_changes64(connection()->handle()),
                connection()->schemaGeneration()};
    }

    // Where readers let go at every call: when nothing was written since, the
    // query gives the same rows in the same order, and SQLite passes over the
    // rows held without reading them. Stepped one by one, they made a long
    // walk cost the square of its rows. It must land on the last row held.
    bool resumeInPlace()
    {
        const std::optional<Fingerprint> before = std::exchange(fingerprint_, std::nullopt);
        if (keys_.isEmpty() || goneCount_ > 0 || added_ > 0 || !before || !connection()->readersBlockWriters()
            || *before != fingerprint())
            return false;
        start(keys_.size() - 1);
        if (connection()->stepRead(stmt_.get()) == SQLITE_ROW
            && (keyed_ ? sqlite3_column_int64(stmt_.get(), 0) == keys_.last() : valuesIdentity(stmt_.get()) == ids_.last()))
            return true;
        stopStatement();
        return false;
    }

    // Runs the query again after a suspension. Rows held are not taken again
    // and the reading goes on after the last row read; when that row left the
    // query, after the last held row still in it. Rows new since, before that
    // point, are not shown, as rows reached later are.
    void reopen()
    {
        readAhead_ = std::min(readAhead_ * 2, kMostReadAhead);
        suspended_ = false;
        stopStatement();
        fullCount_ = -1;
        if (resumeAfterPlace() || resumeInPlace())
            return;
        start();
        if (keys_.isEmpty())
            return;
        if (!keyed_) {
            reopenByValues();
            return;
        }
        held_ = QSet<qint64>(keys_.cbegin(), keys_.cend());
        std::optional<qint64> anchor = keys_.last();
        // Each pass aims at a row the pass before saw: a few are enough. Past
        // them, or with no held row left, every row not held comes next.
        for (int pass = 0; pass < 3 && anchor; ++pass) {
            std::optional<qint64> lastHeld;
            if (stepTo(*anchor, &lastHeld))
                return;
            stopStatement();
            start();
            anchor = lastHeld;
        }
    }

    // A row of a query without a key, as the how-manieth of its values:
    // `times` 0 names none.
    struct ValuesPlace {
        quint64 id = 0;
        int times = 0;
    };

    // As reopen, for a query without a key: its rows are told by their
    // values, and among rows of equal values by their order. Rows another
    // workstation added or deleted before the place neither come again nor
    // push rows out.
    void reopenByValues()
    {
        QHash<quint64, int> held;
        for (const quint64 id : std::as_const(ids_))
            ++held[id];
        ValuesPlace aim{ids_.last(), held.value(ids_.last())};
        for (int pass = 0; pass < 3 && aim.times > 0; ++pass) {
            QHash<quint64, int> met;
            ValuesPlace lastHeld;
            if (stepToValues(held, aim, &met, &lastHeld)) {
                // What is left was read before but not met yet: moved past the place.
                for (auto it = met.cbegin(); it != met.cend(); ++it)
                    if ((held[it.key()] -= it.value()) <= 0)
                        held.remove(it.key());
                heldIds_ = std::move(held);
                return;
            }
            stopStatement();
            start();
            aim = lastHeld;
        }
        heldIds_ = std::move(held);
    }

    // Steps to the row `aim` names among the rows `held`; rows not held met
    // on the way were added before the place, and are not shown.
    bool stepToValues(const QHash<quint64, int>& held, ValuesPlace aim, QHash<quint64, int>* met, ValuesPlace* lastHeld)
    {
        for (;;) {
            if (!stepRow())
                return false;
            const quint64 id = valuesIdentity(stmt_.get());
            const int times = held.value(id);
            if (times == 0)
                continue;
            const int n = ++(*met)[id];
            if (n > times)
                continue;
            if (id == aim.id && n == aim.times)
                return true;
            *lastHeld = ValuesPlace{id, n};
        }
    }

    bool plainColumns()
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

    bool wroteSinceStart() const { return connection()->localWritesTo(tableWrites_) != writesAtStart_; }

    // Where a key stands among the rows read, -1 when not read yet.
    int positionOf(qint64 key)
    {
        for (; indexed_ < keys_.size(); ++indexed_)
            if (!positions_.contains(keys_[indexed_]))
                positions_.insert(keys_[indexed_], int(indexed_));
        return positions_.value(key, -1);
    }

    int firstValueColumn() const { return keyed_ ? 1 : 0; }
    bool allTyped() const { return std::ranges::all_of(columns(), [](const Column& c) { return c.type != 0; }); }

    void describeColumns(const std::shared_ptr<TableInfo>& table)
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
    void fetchMore(int count, bool withValues = true)
    {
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
            const int rc = connection()->stepRead(stmt_.get());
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

    // The row the statement stands on, unless it is held already.
    void takeRow(bool withValues)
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
        if (withValues) {
            // Sized at once and filled through one pointer: no growth or
            // detach check for each value.
            const int first = firstValueColumn();
            const QVector<Column>& cols = columns();
            // A row let go earlier, by this cursor or another, is read over.
            row = RowPool::take(cols.size());
            QVariant* out = row.data();
            // A text equal to the row before's shares its string: lists
            // repeat types, units and families down their rows, and each
            // string shared is one conversion and allocation less.
            const QVector<QVariant>& last = values_.at(keys_.size() - 1);
            const bool sameColumns = last.size() == cols.size();
            sqlite3_stmt* st = stmt_.get();
            for (int c = 0; c < cols.size(); ++c) {
                const int type = cols[c].type;
                if (type != dbText && type != dbMemo) {
                    out[c] = fromStorage(type, st, first + c);
                    continue;
                }
                // One look-up of the column for its text and size: the
                // connection serves one thread, so the value needs no guard.
                sqlite3_value* value = sqlite3_column_value(st, first + c);
                const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
                const int bytes = text ? sqlite3_value_bytes(value) : 0;
                if (sameColumns && storedTextEquals(last.at(c), text, bytes))
                    out[c] = last.at(c);
                else
                    textFromStorageInto(out[c], st, first + c, text, bytes);
            }
        }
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

    void fetchAll()
    {
        while (!exhausted_)
            fetchMore(std::numeric_limits<int>::max());
    }

    void ensureFetched(int at)
    {
        // The statement stays open: a move steps it just as far as needed.
        if (at >= keys_.size() && !exhausted_)
            fetchMore(at - int(keys_.size()) + 1);
    }

    int nextLive(int at, int step)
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

    void moveTo(int at)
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
    bool reload(int at)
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

    QString sql_;
    // Where the sort's terms stand in the query, when it can go on after a row's sort values.
    struct GoingOnAfter {
        QStringList terms;
        QString rowid;
        QString from;
        qsizetype conditionAt;
        qsizetype orderByAt;
    };
    std::shared_ptr<const GoingOnAfter> goingOnAfter_;
    QString afterSql_;                   // the query after a row's sort values
    QString placeSql_;                   // a row's sort values, by key
    std::vector<OwnedValue> place_;      // of the last row stepped before a suspension, its key last
    quint64 placeSchema_ = 0;            // the schema generation it was read under
    bool skipHeld_ = false;              // rows met again after a write are passed over
    QString reloadSql_;
    Statement reload_;                   // of reloadSql_, between two stops of the query
    int reloadPlace_ = 0;
    QVariantList parameters_;
    QStringList parameterNames_;
    bool keyed_ = false;
    bool typesKnown_ = false;
    int plainColumns_ = -1;               // unknown until asked
    Statement stmt_;
    std::optional<ReaderRegistration> registration_;   // while the statement is open
    bool exhausted_ = false;
    bool suspended_ = false;
    int readAhead_ = kReadAhead;         // at the next suspension
    quint64 schemaAtStart_ = 0;          // the connection's schema generation when the statement started
    QSet<qint64> held_;                  // keys read before a suspension
    QVector<quint64> ids_;               // of a query without a key: each row's valuesIdentity
    QHash<quint64, int> heldIds_;        // of such a query: rows read before a suspension not met again yet
    std::optional<Fingerprint> fingerprint_;   // at the last suspension
    QString skipSql_;                    // the query from a number of rows on
    QVector<qint64> keys_;
    QHash<qint64, int> positions_;      // of keys_, up to indexed_
    qsizetype indexed_ = 0;
    RowWindow values_;                   // near the current row for a keyed query, all for another
    QString tableName_;                  // of a keyed query
    const quint32* tableWrites_ = nullptr;   // this connection's writes to it
    quint32 writesAtStart_ = 0;          // as they stood when the statement started
    QVector<bool> gone_;
    int goneCount_ = 0;
    int added_ = 0;
    long long fullCount_ = -1;
    int addedAtCount_ = 0;
    int goneAtCount_ = 0;
    int pos_ = 0;
    bool currentTrusted_ = false;        // the current row was read at currentStamp_
    quint64 currentStamp_ = 0;
};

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
