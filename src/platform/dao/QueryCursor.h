#pragma once

#include "platform/dao/Connection.h"
#include "platform/dao/Cursor.h"
#include "platform/dao/RowColumn.h"
#include "platform/dao/RowWindow.h"
#include "platform/dao/Sqlite.h"
#include "platform/dao/sql/Translate.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace dao::detail {

// A dynaset or snapshot: the statement is stepped as rows are reached; a
// dynaset on one table keeps the rowids of the rows as its keys and reads a
// row again by key when its values were let go. A write of this connection
// may suspend the statement (its snapshot went stale): the next read runs the
// query again and goes on after the rows already held. Reading and moving
// are in QueryCursor.cpp, letting go and resuming in QueryCursorResume.cpp,
// searching in QueryCursorFind.cpp.
class QueryCursor : public Cursor, private Reader {
public:
    QueryCursor(std::shared_ptr<Connection> c, int t, const QString& sourceSql, QString sqliteSql,
                const sql::QueryShape& shape, QVariantList parameters, QStringList parameterNames);
    ~QueryCursor() override { stopStatement(); }
    void release() override { stopStatement(); }
    void suspend() override;
    void resume() noexcept override;
    void letGoKept() noexcept override { letGo(); }
    void beginOfCall() noexcept override
    {
        if (kept_)
            takeBack();
    }
    void moveFirst() override { ensureUsable(); leaveEdit(); moveTo(nextLive(0, 1)); }
    void moveLast() override;
    void moveNext() override;
    qsizetype readForward(QVector<RecordRead>& into, qsizetype from, const Recordset::KnownRecord& known) override;
    void movePrevious() override;
    long long recordCount() override;
    long long absolutePosition() override;
    void setAbsolutePosition(long long position) override;
    void requery() override;
    bool seekBookmark(qint64 rowid) override;
    QVector<qint64> rowids(qsizetype limit) override;
    void find(const QString& criteria, bool forward, bool fromEnds) override;
    std::shared_ptr<Cursor> clone() override;
    QueryCursor(std::shared_ptr<Connection> c, int t, const QString& n, const QString&, QVariantList parameters,
                QStringList parameterNames, const QueryCursor& from);
    void afterWrite(qint64 rowid, bool added) override;
    void afterDelete() override;

protected:
    bool holdsRead() const override { return stmt_ && !exhausted_; }
    void letGo() noexcept override;
    bool keepRead() noexcept override;
    bool currentUnchangedSinceRead() override;

private:
    static inline const QString kRowid = QStringLiteral("__rowid__");
    static constexpr const char* kReloadPlace = ":__rowid__";
    static constexpr const char* kSkipPlace = ":__skip__";
    static constexpr const char* kAfterPlace = ":__after%1__";   // the sort values of the row to go on after
    static constexpr int kFetchChunk = 1000;
    static constexpr int kKeptValues = 2000;   // rows of values kept around the current one
    // Above it, fewer: a list paged down lets its rows go while they are still
    // in the processor's cache, and reads the next ones over them. A page up
    // further than this reads each row again by key.
    static constexpr int kKeptBehind = 256;
    static constexpr int kReadAhead = 16;      // rows read before a suspension lets go
    // A walk that lets go at every call runs the query again each time it goes
    // past the rows read ahead: twice as many each time, up to this many, keep
    // a long walk linear but for a few runs.
    static constexpr int kMostReadAhead = 1024;
    static_assert(kMostReadAhead < kKeptValues, "rows read ahead keep their values");

    // A row of a query without a key is told by its values: a join's or a
    // grouping's row has no rowid the query could be asked for again.
    static quint64 valuesIdentity(sqlite3_stmt* st);

    struct ValueFree {
        void operator()(sqlite3_value* v) const { sqlite3_value_free(v); }
    };
    using OwnedValue = std::unique_ptr<sqlite3_value, ValueFree>;

    QString matchSql(const QString& where) const;
    QString keyedSql() const;
    std::optional<int> walkFind(const QString& where, int at, bool forward);
    bool canReadOnFrom(sqlite3_stmt* match) const;
    int readOnToMatch(Statement st, int matchColumn);
    int setFind(const QString& where, int at, bool forward);
    void start(qsizetype skip = 0);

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

    void prepareGoingOnAfter(const sql::QueryShape& shape, const TableInfo& table, qsizetype inserted);
    void makeGoingOnAfterTexts();
    void notePlace() noexcept;
    bool resumeAfterPlace();
    bool columnsChanged(sqlite3_stmt* st, int extra = 0) const;
    void followColumns();
    void bindParameters(sqlite3_stmt* st) const { bindDeclared(st, parameterNames_, parameters_); }
    void stopStatement();
    // The statement kept between calls in use again (Connection::keepReader).
    void takeBack() noexcept;
    void finish();
    [[noreturn]] void failStep(int rc);
    bool stepRow();
    bool stepTo(qint64 key, std::optional<qint64>* lastHeld);

    // What tells that nothing was written: other connections' commits, this
    // one's writes (counted by SQLite as they happen, before the layer tells
    // them) and its schema changes.
    struct Fingerprint {
        quint64 stamp = 0;
        qint64 changes = 0;
        quint64 schema = 0;
        bool operator==(const Fingerprint&) const = default;
    };

    Fingerprint fingerprint();
    bool resumeInPlace();
    void reopen();

    // A row of a query without a key, as the how-manieth of its values:
    // `times` 0 names none.
    struct ValuesPlace {
        quint64 id = 0;
        int times = 0;
    };

    void reopenByValues();
    bool stepToValues(const QHash<quint64, int>& held, ValuesPlace aim, QHash<quint64, int>* met, ValuesPlace* lastHeld);
    bool plainColumns();
    bool wroteSinceStart() const { return connection()->localWritesTo(tableWrites_) != writesAtStart_; }
    int positionOf(qint64 key);
    int firstValueColumn() const { return keyed_ ? 1 : 0; }
    bool allTyped() const { return std::ranges::all_of(columns(), [](const Column& c) { return c.type != 0; }); }
    void describeColumns(const std::shared_ptr<TableInfo>& table);
    void fetchMore(int count, bool withValues = true);
    void takeRow(bool withValues);
    QVector<QVariant> readValues(QVector<QVariant> row);
    bool plainRun(bool withValues, qsizetype target) const;
    int takeRun(qsizetype target);
    void fetchAll();
    void ensureFetched(int at);
    int nextLive(int at, int step);
    void moveTo(int at);
    bool reload(int at);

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
    bool kept_ = false;                  // the statement kept open between calls
    qsizetype notedAt_ = -1;             // keys_'s size when the place was noted for it
    int readAhead_ = kReadAhead;         // at the next suspension
    quint64 schemaAtStart_ = 0;          // the connection's schema generation when the statement started
    QSet<qint64> held_;                  // keys read before a suspension
    QVector<quint64> ids_;               // of a query without a key: each row's valuesIdentity
    QHash<quint64, int> heldIds_;        // of such a query: rows read before a suspension not met again yet
    std::optional<Fingerprint> fingerprint_;   // at the last suspension
    QString skipSql_;                    // the query from a number of rows on
    RowColumn<qint64> keys_;
    QHash<qint64, int> positions_;      // of keys_, up to indexed_
    qsizetype indexed_ = 0;
    RowWindow values_;                   // near the current row for a keyed query, all for another
    QString tableName_;                  // of a keyed query
    const quint32* tableWrites_ = nullptr;   // this connection's writes to it
    quint32 writesAtStart_ = 0;          // as they stood when the statement started
    RowColumn<quint8> gone_;             // 1 for a row deleted here
    int goneCount_ = 0;
    int added_ = 0;
    long long fullCount_ = -1;
    int addedAtCount_ = 0;
    int goneAtCount_ = 0;
    int pos_ = 0;
    bool currentTrusted_ = false;        // the current row was read at currentStamp_
    quint64 currentStamp_ = 0;
};

} // namespace dao::detail
