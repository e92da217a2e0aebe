#include "platform/dao/Cursor.h"

#include "platform/dao/Errors.h"
#include "platform/dao/Sqlite.h"
#include "platform/dao/storage/Types.h"
#include "platform/dao/sql/Translate.h"

#include <algorithm>

namespace dao::detail {

namespace {

// One term of the order: an index field, or the rowid that ends every order.
struct Term {
    QString column;     // quoted
    int field = -1;     // column of the cursor, -1 for rowid
    bool descending = false;
};

enum class Bound { After, AtOrAfter };

constexpr int kMaxFetch = 64;
// Rows read together by key: one statement, so one read of the file, each.
constexpr int kRowsAtOnce = 64;

} // namespace

// A table recordset: the rows of one table in the order of its current index,
// read a few at a time from the position of the current row.
class TableCursor : public Cursor {
public:
    TableCursor(std::shared_ptr<Connection> c, std::shared_ptr<TableInfo> table, const QString& index = {},
                const QString& comparison = {}, const QVariantList& keys = {})
        : Cursor(std::move(c), dbOpenTable, table->name)
    {
        describe(std::move(table));
        int i = -1;
        if (!index.isEmpty() && (i = base()->indexIndex(index)) < 0)
            raise(err::IndexNotFound, index);
        chooseIndex(i);
        if (comparison.isEmpty())
            first();
        else
            seek(comparison, keys);
    }

    QString index() const override { return indexNo_ >= 0 ? base()->indexes[indexNo_].name : QString(); }

    void setIndex(const QString& indexName) override
    {
        ensureUsable();
        leaveEdit();
        followSchema();
        const int i = base()->indexIndex(indexName);
        if (i < 0)
            raise(err::IndexNotFound, indexName);
        chooseIndex(i);
        // The engine leaves no current() record after a change of index.
        window_.clear();
        first();
    }

    void moveFirst() override { ensureUsable(); leaveEdit(); followSchema(); first(); }
    void moveLast() override { ensureUsable(); leaveEdit(); followSchema(); last(); }

    void moveNext() override
    {
        ensureUsable();
        leaveEdit();
        if (eof() && !bof())
            raise(err::NoCurrentRecord);
        if (bof() && !deleted()) {
            first();
            return;
        }
        if (pos_ + 1 < window_.size()) {
            if (windowValid()) {
                setCurrent(window_[++pos_]);
                return;
            }
            readLessAhead();
        } else if (!wroteSinceMove_) {
            fetchSize_ = qMin(fetchSize_ * 4, kMaxFetch);
        }
        wroteSinceMove_ = false;
        fill(fetch(anchor(), terms_.size(), Bound::After, true, fetchSize_), true, true);
    }

    void movePrevious() override
    {
        ensureUsable();
        leaveEdit();
        if (bof() && !eof())
            raise(err::NoCurrentRecord);
        if (eof() && !deleted()) {
            last();
            return;
        }
        if (pos_ > 0 && !window_.isEmpty()) {
            if (windowValid()) {
                setCurrent(window_[--pos_]);
                return;
            }
            readLessAhead();
        } else if (!wroteSinceMove_) {
            fetchSize_ = qMin(fetchSize_ * 4, kMaxFetch);
        }
        wroteSinceMove_ = false;
        fill(fetch(anchor(), terms_.size(), Bound::After, false, fetchSize_), false, true);
    }

    long long recordCount() override
    {
        ensureUsable();
        const quint64 stamp = connection()->tableStamp(writesOfBase());
        if (stamp != countStamp_ || count_ < 0) {
            CachedStatement st(*connection(), QStringLiteral("SELECT count(*) FROM ") + quoteIdentifier(base()->name));
            count_ = st.step() ? sqlite3_column_int64(st.get(), 0) : 0;
            countStamp_ = stamp;
        }
        return count_;
    }

    long long absolutePosition() override
    {
        ensureUsable();
        if (bof() || eof() || deleted())
            return -1;
        QVector<QVariant> binds;
        const QString where = condition(anchor(), terms_.size(), Bound::After, false, &binds);
        return countWhere(where, binds) + countNullTail(anchor(), false);
    }

    void setAbsolutePosition(long long position) override
    {
        ensureUsable();
        leaveEdit();
        if (position < 0 || position >= recordCount())
            raise(err::InvalidArgument);
        CachedStatement st(*connection(), selectHead_ + orderBy(true) + QStringLiteral(" LIMIT 1 OFFSET ?"));
        sqlite3_bind_int64(st.get(), 1, position);
        QVector<Row> rows;
        if (st.step())
            rows.append(readRow(st.get(), false));
        fill(rows, true, false);
    }

    void requery() override
    {
        ensureUsable();
        leaveEdit();
        followSchema();
        window_.clear();
        first();
    }

    bool seekBookmark(qint64 rowid) override
    {
        ensureUsable();
        leaveEdit();
        // One row: a window nothing is read ahead in needs no stamp.
        CachedStatement st(*connection(), selectRow_);
        sqlite3_bind_int64(st.get(), 1, rowid);
        if (!st.step())
            return false;
        QVector<Row> rows{readRow(st.get(), true)};
        fill(rows, true, false);
        return true;
    }

    QVector<qint64> rowids(qsizetype limit) override
    {
        ensureUsable();
        followSchema();
        QVector<qint64> keys;
        if (limit <= 0)
            return keys;
        // The index alone gives the order: no value is read.
        CachedStatement st(*connection(), QStringLiteral("SELECT rowid FROM ") + quoteIdentifier(base()->name)
                                            + orderBy(true) + QStringLiteral(" LIMIT ?"));
        sqlite3_bind_int64(st.get(), 1, limit);
        while (st.step())
            keys.append(sqlite3_column_int64(st.get(), 0));
        return keys;
    }

    QVector<QVector<QVariant>> rowsAt(const QVector<qint64>& rowids) override
    {
        ensureUsable();
        followSchema();
        if (selectIn_.isEmpty()) {
            QStringList places;
            for (int i = 1; i <= kRowsAtOnce; ++i)
                places.append('?' + QString::number(i));
            selectIn_ = selectAll_ + QStringLiteral(" WHERE rowid IN (") + places.join(',') + ')';
            selectRange_ = selectAll_ + QStringLiteral(" WHERE rowid BETWEEN ?1 AND ?2");
        }
        QVector<QVector<QVariant>> rows(rowids.size());
        QHash<qint64, QVector<QVariant>> found;
        for (qsizetype from = 0; from < rowids.size(); from += kRowsAtOnce) {
            const qsizetype n = std::min<qsizetype>(kRowsAtOnce, rowids.size() - from);
            found.clear();
            const auto [low, high] = std::minmax_element(rowids.begin() + from, rowids.begin() + from + n);
            // Keys close together (lines shown in the table's own order) are
            // read as one range, in the order of the file.
            const bool range = *high - *low < 2 * n;
            {
                // Places left unbound are NULL, which matches no row.
                CachedStatement st(*connection(), range ? selectRange_ : selectIn_);
                if (range) {
                    sqlite3_bind_int64(st.get(), 1, *low);
                    sqlite3_bind_int64(st.get(), 2, *high);
                } else {
                    for (qsizetype i = 0; i < n; ++i)
                        sqlite3_bind_int64(st.get(), int(i + 1), rowids[from + i]);
                }
                const auto first = rowids.begin() + from;
                const auto last = first + n;
                // Keys in increasing order (lines shown in the table's
                // order) place each row by a search, without a hash.
                if (std::adjacent_find(first, last, std::greater_equal<qint64>()) == last) {
                    while (st.step()) {
                        Row row = readRow(st.get(), true);
                        const auto at = std::lower_bound(first, last, row.rowid);
                        if (at != last && *at == row.rowid)
                            rows[at - rowids.begin()] = std::move(row.values);
                    }
                    continue;
                }
                while (st.step()) {
                    Row row = readRow(st.get(), true);
                    found.insert(row.rowid, std::move(row.values));
                }
            }
            for (qsizetype i = 0; i < n; ++i)
                rows[from + i] = found.value(rowids[from + i]);
        }
        return rows;
    }

    void find(const QString& criteria, bool forward, bool fromEnds) override
    {
        ensureUsable();
        leaveEdit();
        const QString where = sql::translateCriteria(criteria);
        QVector<Row> rows;
        if (fromEnds || bof() || eof())
            rows = fetch(nullptr, 0, Bound::After, forward, 1, where);
        else
            rows = fetch(anchor(), terms_.size(), Bound::After, forward, 1, where);
        setNoMatch(rows.isEmpty());
        if (!noMatch())
            fill(rows, forward, false);
    }

    void seek(const QString& comparison, const QVariantList& keys) override
    {
        ensureUsable();
        leaveEdit();
        followSchema();
        if (indexNo_ < 0)
            raise(err::NoCurrentIndex);
        const int keyCount = int(terms_.size()) - 1;
        if (keys.size() > keyCount || keys.size() > 13)
            raise(err::InvalidArgument);
        Row key;
        key.values = QVector<QVariant>(columns().size());
        for (int i = 0; i < keys.size(); ++i) {
            const int c = terms_[i].field;
            key.values[c] = toStorage(columns()[c].type, keys[i]);
        }
        const int n = int(keys.size());
        const bool partial = n < keyCount;
        const QString cmp = comparison.trimmed();
        QVector<Row> rows;
        if (cmp == QLatin1String("="))
            rows = n == 0 ? fetch(nullptr, 0, Bound::After, true, 1) : fetchEqual(key, n);
        else if (cmp == QLatin1String(">="))
            rows = fetch(&key, n, Bound::AtOrAfter, true, 1);
        else if (cmp == QLatin1String(">"))
            // Missing trailing parts compare lowest: every row of the prefix is above.
            rows = fetch(&key, n, partial ? Bound::AtOrAfter : Bound::After, true, 1);
        else if (cmp == QLatin1String("<="))
            rows = fetch(&key, n, partial ? Bound::After : Bound::AtOrAfter, false, 1);
        else if (cmp == QLatin1String("<"))
            rows = fetch(&key, n, Bound::After, false, 1);
        else
            raise(err::InvalidArgument);
        setNoMatch(rows.isEmpty());
        if (noMatch()) {
            window_.clear();
            setAfterLast();
        } else {
            fetchSize_ = 1;
            fill(rows, true, false);
        }
    }

    std::shared_ptr<Cursor> clone() override
    {
        auto copy = std::make_shared<TableCursor>(connection(), base());
        copy->setLockEdits(lockEdits());
        copy->setReadOnlyOpen(readOnlyOpen());
        copy->chooseIndex(indexNo_);
        copy->first();
        if (!bof() && !eof() && !deleted())
            copy->seekBookmark(current().rowid);
        return copy;
    }

    void afterWrite(qint64 rowid, bool added) override
    {
        if (!added && keepWindowAfterEdit(rowid))
            return;
        window_.clear();
        count_ = -1;
        // A caller writing between moves would make every row read ahead
        // stale: the next move reads one row.
        readLessAhead();
        wroteSinceMove_ = true;
        // After AddNew the current() record stays the one before it. After
        // Edit it shows what Update wrote, without reading the row again.
        if (!added)
            fill({Row{rowid, writtenValues(), current().read}}, true, false);
    }

    void afterDelete() override
    {
        window_.clear();
        count_ = -1;
    }

    // Nothing was written to the table since the window was read: the
    // current row is what the table holds.
    bool currentUnchangedSinceRead() override
    {
        return !deleted() && pos_ >= 0 && pos_ < window_.size() && window_[pos_].rowid == current().rowid
            && windowValid();
    }

    // Asked for once, a column is read with the next rows. The row is read
    // whole as the table holds it now; the rows read ahead without the
    // column are let go.
    void readRest(int column) override
    {
        if (column < 0)
            asked_.fill(true);
        else
            asked_[column] = true;
        chooseColumns();
        const qint64 rowid = current().rowid;
        Row whole{rowid, {}, nullptr};
        if (!readBaseRow(rowid, &whole.values))
            raise(err::RecordDeleted);
        const bool inWindow = pos_ >= 0 && pos_ < window_.size() && window_[pos_].rowid == rowid;
        if (inWindow) {
            window_ = {whole};
            pos_ = 0;
        }
        setCurrent(std::move(whole));
    }

private:
    // A walk that edits each row in turn: the rows read ahead stay good when
    // the one write since they were read is this Update of the current row,
    // and it left the row's place in the order as it was. Another
    // connection's commit still shows in the stamp's high half.
    bool keepWindowAfterEdit(qint64 rowid)
    {
        if (window_.isEmpty() || pos_ < 0 || pos_ >= window_.size() || window_[pos_].rowid != rowid)
            return false;
        const quint32 before = writesBeforeUpdate();
        const quint32 now = connection()->localWritesTo(writesOfBase());
        if (quint32(windowStamp_) != before || now != before + 1)
            return false;
        Row written{rowid, writtenValues(), current().read};
        for (int i = 0; i < terms_.size(); ++i) {
            if (terms_[i].field < 0)
                continue;
            const QVariant a = termValue(written, i);
            const QVariant b = termValue(window_[pos_], i);
            if (a.isNull() != b.isNull() || (!a.isNull() && a != b))
                return false;
        }
        window_[pos_] = written;
        windowStamp_ = (windowStamp_ & ~quint64(0xFFFFFFFFu)) | now;
        setCurrent(window_[pos_]);
        return true;
    }

    void describe(std::shared_ptr<TableInfo> table)
    {
        setBase(std::move(table));
        setColumnsFromTable(*base());
        if (!base()->selects) {
            auto selects = std::make_shared<TableSelects>();
            QStringList names{QStringLiteral("rowid")};
            for (const auto& f : base()->fields)
                names.append(quoteIdentifier(f.name));
            selects->all = QStringLiteral("SELECT ") + names.join(',') + QStringLiteral(" FROM ")
                           + quoteIdentifier(base()->name);
            selects->row = selects->all + QStringLiteral(" WHERE rowid=?");
            base()->selects = std::move(selects);
        }
        selectAll_ = base()->selects->all;
        selectRow_ = base()->selects->row;
        selectIn_.clear();
        selectRange_.clear();
        asked_ = QVector<bool>(columns().size(), false);
        generation_ = connection()->schemaGeneration();
    }

    // Only where no row read before is needed: a key of the old columns
    // would not fit the new ones.
    void followSchema()
    {
        if (generation_ == connection()->schemaGeneration())
            return;
        auto table = connection()->requireTable(base()->name);
        const QString indexName = index();
        describe(std::move(table));
        chooseIndex(indexName.isEmpty() ? -1 : base()->indexIndex(indexName));
        window_.clear();
        count_ = -1;
    }

    void chooseIndex(int i)
    {
        rowValueQueries_.clear();
        indexNo_ = i;
        terms_.clear();
        if (i >= 0) {
            for (const auto& f : base()->indexes[i].fields) {
                Term t;
                t.field = columnIndex(f.name);
                t.column = quoteIdentifier(columns()[t.field].name);
                t.descending = f.descending;
                terms_.append(t);
            }
        }
        Term rowid;
        rowid.column = QStringLiteral("rowid");
        terms_.append(rowid);
        // Built once: every read of the table ends with it.
        const bool opening = !asked_.contains(true);
        auto& orders = base()->selects->orders;
        if (opening) {
            if (const auto known = orders.value(i)) {
                orderForward_ = known->forward;
                orderBackward_ = known->backward;
                selectHead_ = known->head;
                readColumns_ = known->readColumns;
                readMask_ = known->readMask;
                equalSql_ = known->equal;
                order_ = known;
                return;
            }
        }
        orderForward_ = buildOrderBy(true);
        orderBackward_ = buildOrderBy(false);
        chooseColumns();
        if (opening) {
            order_ = std::make_shared<TableSelects::Order>(
                TableSelects::Order{orderForward_, orderBackward_, selectHead_, readColumns_, readMask_, {}});
            orders.insert(i, order_);
        }
    }

    // The columns the walk reads: those the order needs, those Update checks
    // (required, no zero length, fields of a required index), and those
    // asked for since the table was opened. A table walk mostly reads a few
    // columns of rows of many.
    void chooseColumns()
    {
        const TableInfo& t = *base();
        QVector<bool> read = asked_;
        for (const Term& term : std::as_const(terms_))
            if (term.field >= 0)
                read[term.field] = true;
        for (int c = 0; c < columns().size(); ++c) {
            const int b = columns()[c].baseField;
            if (b < 0)
                continue;
            const FieldInfo& f = t.fields[b];
            if (f.required || ((f.type == dbText || f.type == dbMemo) && !f.allowZeroLength))
                read[c] = true;
        }
        for (const auto& index : t.indexes) {
            if (!index.primary && !index.required)
                continue;
            for (const auto& f : index.fields)
                if (const int c = columnIndex(f.name); c >= 0)
                    read[c] = true;
        }
        equalSql_.clear();
        rowValueQueries_.clear();
        order_.reset();
        readColumns_.clear();
        QStringList names{QStringLiteral("rowid")};
        for (int c = 0; c < read.size(); ++c) {
            if (read[c]) {
                readColumns_.append(c);
                names.append(quoteIdentifier(columns()[c].name));
            }
        }
        if (readColumns_.size() == columns().size()) {
            readMask_.reset();
            selectHead_ = selectAll_;
            return;
        }
        readMask_ = std::make_shared<const QVector<bool>>(std::move(read));
        selectHead_ = QStringLiteral("SELECT ") + names.join(',') + QStringLiteral(" FROM ") + quoteIdentifier(base()->name);
    }

    // Asked only when a row read ahead is about to be used: the stamp costs a
    // read of the file.
    // Writes of this connection's record sets to other tables leave it good.
    bool windowValid() { return !window_.isEmpty() && windowStamp_ == connection()->tableStamp(writesOfBase()); }

    // Rows read ahead went stale before use, as when the caller writes
    // between moves: read one at a time until moves follow each other again.
    void readLessAhead() { fetchSize_ = 1; }

    const Row* anchor() const { return &current(); }

    const QString& orderBy(bool forward) const { return forward ? orderForward_ : orderBackward_; }

    QString buildOrderBy(bool forward) const
    {
        QStringList parts;
        for (const auto& t : terms_)
            parts.append(t.column + ((t.descending != !forward) ? QStringLiteral(" DESC") : QString()));
        return QStringLiteral(" ORDER BY ") + parts.join(',');
    }

    QVariant termValue(const Row& row, int i) const
    {
        const Term& t = terms_[i];
        if (t.field < 0)
            return QVariant(row.rowid);
        return toStorage(columns()[t.field].type, row.values[t.field]);
    }

    // Rows strictly after (or at) the key over its first n terms, walking
    // up (greater in SQL) or down the values. NULLs are lowest, as SQLite
    // orders. `binds` is empty on entry: the places are numbered from 1.
    QString condition(const Row* key, int n, Bound bound, bool forward, QVector<QVariant>* binds) const
    {
        if (!key || n == 0)
            return {};
        if (rowValueBinds(*key, n, forward, binds))
            return rowValueCondition(n, bound);
        QString tail;
        for (int i = n - 1; i >= 0; --i) {
            const Term& t = terms_[i];
            const bool up = forward != t.descending;
            const QVariant v = termValue(*key, i);
            QString strict, equal;
            if (v.isNull()) {
                strict = up ? t.column + QStringLiteral(" IS NOT NULL") : QStringLiteral("0");
                equal = t.column + QStringLiteral(" IS NULL");
            } else {
                binds->append(v);
                const QString mark = '?' + QString::number(binds->size());
                strict = up ? t.column + '>' + mark : '(' + t.column + '<' + mark + QStringLiteral(" OR ") + t.column + QStringLiteral(" IS NULL)");
                equal = t.column + '=' + mark;
            }
            if (i == n - 1) {
                if (bound == Bound::After)
                    tail = strict;
                else
                    tail = '(' + strict + QStringLiteral(" OR ") + equal + ')';
            } else {
                tail = '(' + strict + QStringLiteral(" OR (") + equal + QStringLiteral(" AND ") + tail + QStringLiteral("))");
            }
        }
        // The first term as a range, so the index is entered at the key.
        const QVariant first = termValue(*key, 0);
        if (!first.isNull()) {
            const bool up = forward != terms_[0].descending;
            binds->append(first);
            tail = terms_[0].column + (up ? QStringLiteral(">=?") : QStringLiteral("<=?")) + QString::number(binds->size())
                + QStringLiteral(" AND ") + tail;
        }
        return tail;
    }

    // Walking up from a key without NULLs, the rows after it are those whose
    // terms compare above it as one row value, which SQLite finds by entering
    // the index at the whole key; the form above enters it on the first term
    // only, and reads every row sharing that value. False, with nothing
    // bound, when it does not apply.
    bool rowValueBinds(const Row& key, int n, bool forward, QVector<QVariant>* binds) const
    {
        for (int i = 0; i < n; ++i)
            if (forward == terms_[i].descending)
                return false;
        const qsizetype start = binds->size();
        for (int i = 0; i < n; ++i) {
            QVariant v = termValue(key, i);
            if (v.isNull()) {
                binds->resize(start);
                return false;
            }
            binds->append(std::move(v));
        }
        return true;
    }

    // The condition of rowValueBinds, its places numbered from 1.
    QString rowValueCondition(int n, Bound bound) const
    {
        const QString op = bound == Bound::After ? QStringLiteral(">") : QStringLiteral(">=");
        if (n == 1)
            return terms_[0].column + op + QStringLiteral("?1");
        QStringList columns;
        QStringList marks;
        for (int i = 0; i < n; ++i) {
            columns.append(terms_[i].column);
            marks.append('?' + QString::number(i + 1));
        }
        return '(' + columns.join(',') + ')' + op + '(' + marks.join(',') + ')';
    }

    // The whole read of a row-value condition. A walk, or seeks in a loop,
    // ask for the same few texts again and again: each is built once per
    // order and columns read.
    const QString& rowValueQuery(int n, Bound bound, bool forward, int limit)
    {
        const quint64 shape = (quint64(limit) << 8) | quint64(n << 2) | (bound == Bound::After ? 2u : 0u)
                              | (forward ? 1u : 0u);
        auto it = rowValueQueries_.find(shape);
        if (it == rowValueQueries_.end())
            it = rowValueQueries_.insert(shape, selectHead_ + QStringLiteral(" WHERE ") + rowValueCondition(n, bound)
                                                    + orderBy(forward) + QStringLiteral(" LIMIT ")
                                                    + QString::number(limit));
        return *it;
    }

    // Walking down past a non-null first term leaves out its NULL rows, which
    // the range above excluded: they come last.
    bool hasNullTail(const Row* key, int n, bool forward) const
    {
        if (!key || n == 0 || terms_[0].field < 0)
            return false;
        const bool up = forward != terms_[0].descending;
        return !up && !termValue(*key, 0).isNull();
    }

    long long countWhere(const QString& where, const QVector<QVariant>& binds)
    {
        CachedStatement st(*connection(), QStringLiteral("SELECT count(*) FROM ") + quoteIdentifier(base()->name)
                                            + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
        for (int i = 0; i < binds.size(); ++i)
            bindStorage(st.get(), i + 1, binds[i]);
        return st.step() ? sqlite3_column_int64(st.get(), 0) : 0;
    }

    long long countNullTail(const Row* key, bool forward)
    {
        if (!hasNullTail(key, int(terms_.size()), forward))
            return 0;
        return countWhere(terms_[0].column + QStringLiteral(" IS NULL"), {});
    }

    QVector<Row> query(const QString& where, const QVector<QVariant>& binds, bool forward, int limit)
    {
        return run(selectHead_ + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) + orderBy(forward)
                       + QStringLiteral(" LIMIT ") + QString::number(limit),
                   binds, limit);
    }

    QVector<Row> run(const QString& sql, const QVector<QVariant>& binds, int limit)
    {
        CachedStatement st(*connection(), sql);
        for (int i = 0; i < binds.size(); ++i)
            bindStorage(st.get(), i + 1, binds[i]);
        QVector<Row> rows;
        while (st.step()) {
            // Asked while the statement holds its read: the stamp is that of
            // the rows read, and costs no read of its own. A single row is
            // reused only by an Edit, worth it while the write lock makes the
            // stamp free.
            if (rows.isEmpty() && (limit > 1 || connection()->holdsWriteLock()))
                queryStamp_ = connection()->tableStamp(writesOfBase());
            rows.append(readRow(st.get(), false));
        }
        return rows;
    }

    QVector<Row> fetch(const Row* key, int n, Bound bound, bool forward, int limit, const QString& extra = {})
    {
        QVector<QVariant> binds;
        // Walking up leaves no NULL tail: the row value is the whole read.
        if (extra.isEmpty() && key && n > 0 && rowValueBinds(*key, n, forward, &binds))
            return run(rowValueQuery(n, bound, forward, limit), binds, limit);
        QString where = condition(key, n, bound, forward, &binds);
        if (!extra.isEmpty())
            where = where.isEmpty() ? '(' + extra + ')' : where + QStringLiteral(" AND (") + extra + ')';
        QVector<Row> rows = query(where, binds, forward, limit);
        if (rows.size() < limit && hasNullTail(key, n, forward)) {
            QString nulls = terms_[0].column + QStringLiteral(" IS NULL");
            if (!extra.isEmpty())
                nulls += QStringLiteral(" AND (") + extra + ')';
            // Rows of two reads keep the older stamp: a change between them
            // makes the window stale.
            const quint64 stamp = queryStamp_;
            const bool first = !rows.isEmpty();
            rows += query(nulls, {}, forward, limit - int(rows.size()));
            if (first)
                queryStamp_ = stamp;
        }
        return rows;
    }

    QVector<Row> fetchEqual(const Row& key, int n)
    {
        QVector<QVariant> binds;
        binds.reserve(n);
        for (int i = 0; i < n; ++i) {
            QVariant v = termValue(key, i);
            if (!v.isNull())
                binds.append(std::move(v));
        }
        // Seeks of whole keys follow each other in loops: their text is kept.
        const bool whole = binds.size() == n;
        if (whole && n < equalSql_.size() && !equalSql_[n].isEmpty())
            return run(equalSql_[n], binds, 1);
        QStringList parts;
        int mark = 0;
        for (int i = 0; i < n; ++i) {
            if (termValue(key, i).isNull())
                parts.append(terms_[i].column + QStringLiteral(" IS NULL"));
            else
                parts.append(terms_[i].column + QStringLiteral("=?") + QString::number(++mark));
        }
        const QString where = parts.join(QStringLiteral(" AND "));
        if (!whole)
            return query(where, binds, true, 1);
        if (equalSql_.size() <= n)
            equalSql_.resize(n + 1);
        equalSql_[n] = selectHead_ + QStringLiteral(" WHERE ") + where + orderBy(true) + QStringLiteral(" LIMIT 1");
        if (order_)
            order_->equal = equalSql_;
        return run(equalSql_[n], binds, 1);
    }

    // A row of selectAll_ (`whole`) or of selectHead_.
    Row readRow(sqlite3_stmt* st, bool whole) const
    {
        Row row;
        row.rowid = sqlite3_column_int64(st, 0);
        row.values.resize(columns().size());
        if (whole || !readMask_) {
            for (int c = 0; c < columns().size(); ++c)
                row.values[c] = fromStorage(columns()[c].type, st, c + 1);
            return row;
        }
        for (int i = 0; i < readColumns_.size(); ++i) {
            const int c = readColumns_[i];
            row.values[c] = fromStorage(columns()[c].type, st, i + 1);
        }
        row.read = readMask_;
        return row;
    }

    // Takes fetched rows as the window; `forward` tells their order.
    void fill(QVector<Row> rows, bool forward, bool moving)
    {
        if (rows.isEmpty()) {
            if (moving) {
                // Past the end: no current() record, the last position kept.
                window_.clear();
                setNoCurrent(forward);
                return;
            }
            window_.clear();
            setAtBothEnds();
            return;
        }
        if (!forward)
            std::reverse(rows.begin(), rows.end());
        window_ = std::move(rows);
        windowStamp_ = queryStamp_;
        pos_ = forward ? 0 : int(window_.size()) - 1;
        setCurrent(window_[pos_]);
    }

    void first()
    {
        fetchSize_ = 4;
        auto rows = fetch(nullptr, 0, Bound::After, true, fetchSize_);
        if (rows.isEmpty()) {
            window_.clear();
            setEmpty();
            return;
        }
        fill(rows, true, false);
    }

    void last()
    {
        fetchSize_ = 4;
        auto rows = fetch(nullptr, 0, Bound::After, false, fetchSize_);
        if (rows.isEmpty()) {
            window_.clear();
            setEmpty();
            return;
        }
        fill(rows, false, false);
    }

    QString selectAll_;     // every column
    QString selectHead_;    // the columns of readColumns_
    QString selectRow_;     // every column of one row
    QVector<bool> asked_;   // columns asked for while left unread
    QVector<int> readColumns_;
    QVector<QString> equalSql_;  // of fetchEqual, by number of keys none Null
    QHash<quint64, QString> rowValueQueries_;  // of rowValueQuery, by shape
    std::shared_ptr<TableSelects::Order> order_; // kept for the next opening, while it holds
    std::shared_ptr<const QVector<bool>> readMask_;  // null when every column is read
    QString selectIn_;      // of rowsAt, built at its first use
    QString selectRange_;
    quint64 generation_ = 0;   // of the schema the columns were read from
    int indexNo_ = -1;
    QVector<Term> terms_;
    QString orderForward_;
    QString orderBackward_;
    QVector<Row> window_;
    int pos_ = 0;
    quint64 windowStamp_ = 0;
    quint64 queryStamp_ = 0;   // of the last rows read
    int fetchSize_ = 1;
    bool wroteSinceMove_ = false;
    long long count_ = -1;
    quint64 countStamp_ = 0;
};

std::shared_ptr<Cursor> openTableCursor(const std::shared_ptr<Connection>& connection, const QString& table,
                                        const QString& index, const QString& comparison, const QVariantList& keys)
{
    auto info = connection->table(table);
    if (!info || isSystemTable(table))
        raise(err::TableNotFound, table);
    return std::make_shared<TableCursor>(connection, info, index, comparison, keys);
}

} // namespace dao::detail
