#include "platform/dao/QueryCursor.h"

#include <QSet>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

// Letting go of the read between calls, and going on where it stopped.
namespace dao::detail {

void QueryCursor::suspend()
{
    if (kept_)
        takeBack();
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

void QueryCursor::resume() noexcept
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

bool QueryCursor::keepRead() noexcept
{
    if (kept_)
        return true;
    if (!connection()->keepsReaders())
        return false;
    // Where it stands, noted while the read is held, as a suspension notes
    // it: reset by the thread giving up old holds, it goes on from there.
    if (notedAt_ != keys_.size()) {
        try {
            notePlace();
            fingerprint_ = fingerprint();
        } catch (...) {
            return false;
        }
        notedAt_ = keys_.size();
    }
    kept_ = connection()->keepReader(this, stmt_.get());
    return kept_;
}

void QueryCursor::takeBack() noexcept
{
    kept_ = false;
    if (connection()->takeBackReader(this))
        return;
    // Reset while the program computed, its hold given up: read again from
    // the place noted when it was kept, as after a suspension.
    stopStatement();
    suspended_ = true;
}

void QueryCursor::letGo() noexcept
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

// A query sorted up on columns of its table, with the rowid breaking
// ties, goes on after a row from that row's values through the index
// of the sort: no row before it is stepped again, however far down.
// The texts that do it are made at the first suspension.
void QueryCursor::prepareGoingOnAfter(const sql::QueryShape& shape, const TableInfo& table, qsizetype inserted)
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

void QueryCursor::makeGoingOnAfterTexts()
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
void QueryCursor::notePlace() noexcept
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
bool QueryCursor::resumeAfterPlace()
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

// One more row while resuming: false at the end, the engine's error otherwise.
bool QueryCursor::stepRow()
{
    const int rc = connection()->stepRead(stmt_.get());
    if (rc == SQLITE_DONE)
        return false;
    if (rc != SQLITE_ROW)
        failStep(rc);
    return true;
}

// Steps the statement to the row of `key` (the key column), or to its end.
bool QueryCursor::stepTo(qint64 key, std::optional<qint64>* lastHeld)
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

QueryCursor::Fingerprint QueryCursor::fingerprint()
{
    return {connection()->changeStamp(), sqlite3_total_changes64(connection()->handle()),
            connection()->schemaGeneration()};
}

// Where readers let go at every call: when nothing was written since, the
// query gives the same rows in the same order, and SQLite passes over the
// rows held without reading them. Stepped one by one, they made a long
// walk cost the square of its rows. It must land on the last row held.
bool QueryCursor::resumeInPlace()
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
void QueryCursor::reopen()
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
    held_ = QSet<qint64>(keys_.begin(), keys_.end());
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

// As reopen, for a query without a key: its rows are told by their
// values, and among rows of equal values by their order. Rows another
// workstation added or deleted before the place neither come again nor
// push rows out.
void QueryCursor::reopenByValues()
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
bool QueryCursor::stepToValues(const QHash<quint64, int>& held, ValuesPlace aim, QHash<quint64, int>* met, ValuesPlace* lastHeld)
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

} // namespace dao::detail
