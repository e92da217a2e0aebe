#include "platform/dao/QueryCursor.h"

#include "platform/dao/sql/Translate.h"

#include <QSet>
#include <algorithm>
#include <optional>

// Find: the criteria run beside the query's rows.
namespace dao::detail {

void QueryCursor::find(const QString& criteria, bool forward, bool fromEnds)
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

// The rows of the query in its order, with whether each meets the
// criteria in a last column. A keyed query's columns come first as the
// cursor's own statement has them, so that it can read on from it.
QString QueryCursor::matchSql(const QString& where) const
{
    return QStringLiteral("SELECT ") + (keyed_ ? QStringLiteral("*") : kRowid) + QStringLiteral(", CASE WHEN (") + where
        + QStringLiteral(") THEN 1 ELSE 0 END FROM (") + keyedSql() + QStringLiteral(") LIMIT -1 OFFSET ") + kSkipPlace;
}

// The query with a key on every row: its own, or its place in the order.
QString QueryCursor::keyedSql() const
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
std::optional<int> QueryCursor::walkFind(const QString& where, int at, bool forward)
{
    // Forward, the rows above `at` are skipped inside the query: only the
    // rows walked must be in step, a row deleted here counting for none.
    const int from = forward ? int(std::min<qsizetype>(at, keys_.size())) : 0;
    const int skipped = from - int(std::count(gone_.begin(), gone_.begin() + from, true));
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
bool QueryCursor::canReadOnFrom(sqlite3_stmt* match) const
{
    return keyed_ && stmt_ && !suspended_ && held_.isEmpty() && added_ == 0 && !columnsChanged(match, 1);
}

// Reads on from the search query, which becomes the cursor's statement:
// each row is stepped once, not once for the search and once for the
// cursor. The position of the first match, -1 when none is left.
int QueryCursor::readOnToMatch(Statement st, int matchColumn)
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
int QueryCursor::setFind(const QString& where, int at, bool forward)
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

} // namespace dao::detail
