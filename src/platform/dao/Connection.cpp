#include "platform/dao/Connection.h"

#include "platform/dao/ActionHold.h"
#include "platform/dao/Damage.h"
#include "platform/dao/Errors.h"
#include "platform/dao/LockWaitClock.h"
#include "platform/dao/Sqlite.h"
#include "platform/dao/WorkspaceCommit.h"
#include "platform/dao/WriteFault.h"
#include "platform/dao/sql/Translate.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <utility>

namespace dao::detail {

namespace {

// Read plans kept by text before the cache starts again.
constexpr qsizetype kMostReadPlans = 512;

// A read shares the action's hold; a write, or a transaction's own
// statement, takes the lock its own way.
bool sharesActionHold(sqlite3_stmt* st)
{
    if (!sqlite3_stmt_readonly(st))
        return false;
    const char* sql = sqlite3_sql(st);
    while (sql && (*sql == ' ' || *sql == '\n' || *sql == '\t' || *sql == '('))
        ++sql;
    return sql && (qstrnicmp(sql, "SELECT", 6) == 0 || qstrnicmp(sql, "PRAGMA", 6) == 0 || qstrnicmp(sql, "WITH", 4) == 0);
}

} // namespace

Connection::~Connection()
{
    close();
}

void Connection::close()
{
    if (!db_)
        return;
    dropSnapshot();
    statements_.clear();
    readers_.clear();
    if (!sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    // A pending edit's work too.
    undoFrom(0);
    if (transactionLevel_ > 0 || editLock_)
        setWriting(false);
    transactionLevel_ = 0;
    editLock_ = false;
    schemaLocked_ = false;
    // What this workstation wrote goes back into the file even while others
    // keep it open (SQLite folds it itself only at the last close).
    checkpoint();
    // Open recordsets may still hold statements: the handle closes with the last.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    lock_.release();
    tables_.clear();
    plans_.clear();
}

void Connection::ensureOpen() const
{
    if (!db_)
        raise(err::ObjectInvalid);
}

void Connection::ensureWritable()
{
    dropSnapshot();
    ensureOpen();
    if (readOnly_)
        raise(err::ReadOnly);
    refuseIfDamaged();
}

void Connection::refuseIfDamaged() const
{
    if (IsDamaged(path_))
        raise(err::DatabaseCorrupt, QFileInfo(path_).fileName());
}

int Connection::schemaVersion()
{
    CachedStatement st(*this, QStringLiteral("PRAGMA schema_version"));
    return st.step() ? sqlite3_column_int(st.get(), 0) : 0;
}

void Connection::followSchema()
{
    // Under a held snapshot only this connection could change the schema,
    // and a change lets the snapshot go first.
    if (snapshot_ && !holdLost_ && schemaVersion_ >= 0)
        return;
    // Under the write lock only this connection changes the schema, and
    // it says so: the version read under the lock holds until it goes.
    if (schemaLocked_ && schemaVersion_ >= 0)
        return;
    const int version = schemaVersion();
    if (version != schemaVersion_)
        forgetSchema(version);
    schemaLocked_ = holdsWriteLock();
}

void Connection::forgetSchema(int version)
{
    tables_.clear();
    plans_.clear();
    schemaVersion_ = version;
    // SQLite learns of another connection's change at the first step of a
    // statement on a table: until then what it prepares, and what it kept
    // prepared, describes the old columns.
    statements_.clear();
    sqlite3_exec(db_, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr);
}

std::shared_ptr<TableInfo> Connection::table(const QString& name)
{
    ensureOpen();
    followSchema();
    const QString key = name.toLower();
    auto it = tables_.find(key);
    if (it != tables_.end())
        return it.value();
    // Every table read takes the same few statements: prepared once.
    auto info = loadTable([this](const QString& sql) { return acquire(sql); }, name);
    tables_.insert(key, info);
    return info;
}

bool Connection::tableExists(const QString& name)
{
    ensureOpen();
    followSchema();
    const auto it = tables_.constFind(name.toLower());
    if (it != tables_.constEnd())
        return it.value() != nullptr;
    Statement st = acquire(kTableByNameSql);
    st.bindText(1, name);
    return st.step();
}

std::shared_ptr<Connection::ReadPlan> Connection::readPlan(const QString& sql)
{
    ensureOpen();
    followSchema();
    auto it = plans_.find(sql);
    if (it != plans_.end())
        return it.value();
    auto plan = std::make_shared<ReadPlan>();
    plan->translation = sql::translate(sql);
    if (!sql::worthCaching(sql))
        return plan;
    // Bounded as the translations are: texts built with values are each new.
    if (plans_.size() >= kMostReadPlans)
        plans_.clear();
    plans_.insert(sql, plan);
    return plan;
}

std::shared_ptr<TableInfo> Connection::requireTable(const QString& name)
{
    auto info = table(name);
    if (!info)
        raise(err::TableNotFound, name);
    return info;
}

void Connection::schemaChanged()
{
    tables_.clear();
    plans_.clear();
    schemaVersion_ = -1;
    schemaLocked_ = false;
    ++schemaGeneration_;
    // Statements prepared on the old schema re-prepare themselves.
}

void Connection::changeSchema(const std::function<void()>& change)
{
    dropSnapshot();
    const QVector<Reader*> open = readers_;
    for (Reader* reader : open)
        reader->suspend();
    // A cached statement would describe the old columns until its next step.
    statements_.clear();
    auto resume = [&] {
        schemaChanged();
        for (Reader* reader : open)
            reader->resume();
    };
    try {
        change();
    } catch (...) {
        resume();
        throw;
    }
    resume();
}

quint64 Connection::dataVersion()
{
    // No other connection commits while this one holds the write lock: the
    // version read under it holds until the lock goes.
    const bool locked = holdsWriteLock();
    if (locked && lockedVersion_)
        return *lockedVersion_;
    // The pragma looks at the file, so commits of other connections show.
    quint64 version = 0;
    if (db_) {
        CachedStatement st(*this, QStringLiteral("PRAGMA data_version"));
        if (st.step())
            version = quint64(sqlite3_column_int64(st.get(), 0));
    }
    if (locked)
        lockedVersion_ = version;
    return version;
}

void Connection::holdSnapshot()
{
    if (++snapshotHolds_ > 1 || !db_ || holdsWriteLock())
        return;
    // An action's hold serves it, unless given up already.
    if (snapshot_ && !holdLost_)
        return;
    dropSnapshot();
    takingActionHold_ = true;
    const auto taken = qScopeGuard([this] { takingActionHold_ = false; });
    takeSnapshot();
}

bool Connection::takeSnapshot()
{
    // The pragma reads the file's header, which starts a read transaction;
    // left on its row, the statement keeps it open.
    CachedStatement st(*this, QStringLiteral("PRAGMA schema_version"));
    if (sqlite3_step(st.get()) != SQLITE_ROW)
        return false; // reads take their own transactions, as without a hold
    const int version = sqlite3_column_int(st.get(), 0);
    if (version != schemaVersion_)
        forgetSchema(version);
    const std::lock_guard lock(holdMutex());
    snapshot_ = st.take();
    heldAt_ = holdClockMs();
    holdLost_ = false;
    // In WAL a reader holds off no one: its snapshot may last.
    if (readersBlockWriters())
        watchHold(this);
    return true;
}

void Connection::releaseSnapshot()
{
    if (snapshotHolds_ > 0 && --snapshotHolds_ == 0 && !keptForAction())
        dropSnapshot();
}

bool Connection::keptForAction()
{
    // The reads that follow in the same user action share it still.
    if (!snapshot_ || holdLost_)
        return false;
    if (actionHold_)
        return true;
    if (!setUp_ || exclusive_ || holdsWriteLock() || !actionHoldsHere() || !readersBlockWriters())
        return false;
    actionHold_ = true;
    noteActionHold(this);
    return true;
}

void Connection::dropSnapshot() noexcept
{
    // Handed back to the cache, reset, outside the lock: the read
    // transaction ends with it unless a reader still holds one.
    Statement gone;
    if (snapshot_) {
        const std::lock_guard lock(holdMutex());
        gone = std::move(snapshot_);
        holdLost_ = false;
        stopWatchingHold(this);
    }
    if (actionHold_) {
        actionHold_ = false;
        forgetActionHold(this);
    }
    letGoKeptReaders();
}

bool Connection::keepReader(Reader* reader, sqlite3_stmt* stmt)
{
    // Only where the thread giving up old holds can reset it too.
    if (!snapshot_ || !db_ || !sqlite3_db_mutex(db_))
        return false;
    const std::lock_guard lock(holdMutex());
    if (holdLost_ || holdClockMs() - heldAt_ >= kActionHoldMs)
        return false;
    keptReaders_.push_back({reader, stmt, false});
    return true;
}

bool Connection::takeBackReader(Reader* reader) noexcept
{
    const std::lock_guard lock(holdMutex());
    const auto kept = std::find_if(keptReaders_.begin(), keptReaders_.end(),
                                   [reader](const KeptReader& k) { return k.reader == reader; });
    if (kept == keptReaders_.end())
        return true;
    const bool intact = !kept->reset;
    keptReaders_.erase(kept);
    return intact;
}

void Connection::letGoKeptReaders() noexcept
{
    // Kept and taken back by this connection's thread alone.
    if (keptReaders_.empty())
        return;
    std::vector<Reader*> kept;
    {
        const std::lock_guard lock(holdMutex());
        for (const KeptReader& k : keptReaders_)
            kept.push_back(k.reader);
    }
    if (kept.empty())
        return;
    // Their last reads join no new hold.
    const bool taking = std::exchange(takingActionHold_, true);
    for (Reader* reader : kept)
        reader->letGoKept();
    takingActionHold_ = taking;
}

qint64 Connection::giveUpOldHold(qint64 now) noexcept
{
    if (!snapshot_ || holdLost_)
        return 0;
    const qint64 due = heldAt_ + kActionHoldMs;
    if (now < due)
        return due;
    // The connection serves its own thread too: only while that thread is
    // outside SQLite, never waiting for it (that thread may be waiting for
    // holdMutex inside a call).
    sqlite3_mutex* inside = sqlite3_db_mutex(db_);
    if (!inside)
        return 0;
    if (sqlite3_mutex_try(inside) != SQLITE_OK)
        return now + 5;
    sqlite3_reset(snapshot_.get());
    for (KeptReader& k : keptReaders_)
        if (!std::exchange(k.reset, true))
            sqlite3_reset(k.stmt);
    holdLost_ = true;
    sqlite3_mutex_leave(inside);
    return 0;
}

void Connection::releaseActionHold() noexcept
{
    if (actionHold_ && snapshotHolds_ == 0)
        dropSnapshot();
}

void Connection::holdForAction()
{
    if (takingActionHold_ || !setUp_ || exclusive_ || !db_)
        return;
    takingActionHold_ = true;
    const auto taken = qScopeGuard([this] { takingActionHold_ = false; });
    if (snapshot_) {
        // Given up by time, here or by the watching thread, and taken again:
        // a long run of reads lets another workstation commit between two.
        if (!holdLost_ && (!readersBlockWriters() || holdClockMs() - heldAt_ < kActionHoldMs))
            return;
        // A reader midway through its rows in this call keeps the file's
        // lock: taken again now, the hold would look young while the lock
        // is old. It lets go as its call ends, and the next read takes it.
        if (readers_.size() > qsizetype(keptReaders_.size()))
            return;
        const bool forForm = snapshotHolds_ > 0;
        dropSnapshot();
        if (forForm) {
            if (!holdsWriteLock() && sqlite3_get_autocommit(db_))
                takeSnapshot();
            return;
        }
    }
    if (holdsWriteLock() || !sqlite3_get_autocommit(db_) || !actionHoldsHere())
        return;
    // In WAL a read costs no call on the file: nothing to share.
    if (!readersBlockWriters() || !takeSnapshot())
        return;
    actionHold_ = true;
    noteActionHold(this);
}

quint64 Connection::changeStamp()
{
    return (dataVersion() << 32) ^ localWrites_;
}

QHash<QString, Connection::CachedProperty>& Connection::propertyCache()
{
    if (!propertyWrites_)
        propertyWrites_ = tableWrites(QStringLiteral("MSysProperties"));
    quint64 version = 0;
    if (propertyHolds_ > 0) {
        if (!heldPropertyVersion_)
            heldPropertyVersion_ = dataVersion();
        version = *heldPropertyVersion_;
    } else {
        version = dataVersion();
    }
    const std::array<quint64, 3> stamp{version, localWritesTo(propertyWrites_), schemaGeneration_};
    if (propertyCacheStamp_ != stamp) {
        propertyCache_.clear();
        propertyCacheStamp_ = stamp;
    }
    return propertyCache_;
}

quint32* Connection::tableWrites(const QString& table)
{
    return &tableWrites_[table.toLower()];
}

quint64 Connection::tableStamp(const quint32* tableWrites)
{
    return (dataVersion() << 32) | localWritesTo(tableWrites);
}

Statement Connection::acquire(const QString& sql)
{
    ensureOpen();
    SqlKey key{sql, qHash(sql)};
    sqlite3_stmt* st = nullptr;
    auto it = statements_.find(key);
    if (it != statements_.end()) {
        auto node = statements_.extract(it);
        st = node.mapped().release();
        lent_.insert_or_assign(st, std::move(node.key()));
    } else {
        Statement fresh(db_, sql);
        st = fresh.release();
        lent_.insert_or_assign(st, std::move(key));
    }
    Statement lent = Statement::adopt(db_, st, this);
    if (sharesActionHold(st))
        holdForAction();
    return lent;
}

void Connection::giveBack(sqlite3_stmt* stmt) noexcept
{
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    SqlKey key;
    if (auto it = lent_.find(stmt); it != lent_.end()) {
        key = std::move(it->second);
        lent_.erase(it);
    } else {
        key.sql = QString::fromUtf8(sqlite3_sql(stmt));
        key.hash = qHash(key.sql);
    }
    if (!db_) {
        sqlite3_finalize(stmt);
        return;
    }
    if (statements_.size() > 200 || statements_.count(key) > 0 || !sql::worthCaching(key.sql))
        sqlite3_finalize(stmt);
    else
        statements_.emplace(std::move(key), Statement::adopt(db_, stmt));
}

void Connection::addReader(Reader* reader)
{
    readers_.append(reader);
}

void Connection::removeReader(Reader* reader)
{
    readers_.removeOne(reader);
}

bool Connection::askJournal() const
{
    if (!db_)
        return false;
    Statement st(db_, QStringLiteral("PRAGMA journal_mode"));
    if (sqlite3_step(st.get()) != SQLITE_ROW)
        return true;   // unknown: letting go is always safe
    return qstricmp(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)), "wal") != 0;
}

bool Connection::readersMayHoldStaleSnapshot(int rc) const
{
    if (!isBusy(rc) || readers_.isEmpty() || !db_)
        return false;
    // Inside a write transaction the snapshot is current: the lock is elsewhere.
    return sqlite3_get_autocommit(db_) != 0;
}

template <class Write>
int Connection::retryWithoutReaders(Write write)
{
    // Each reader leaves the list as it lets go, and joins it again on resuming.
    const QVector<Reader*> open = readers_;
    for (Reader* reader : open)
        reader->suspend();
    const int rc = write();
    for (Reader* reader : open)
        reader->resume();
    return rc;
}

void Connection::settleIntent()
{
    if (!readOnly_ && sqlite3_get_autocommit(db_) && !editLock_ && hasIntent(path_)) {
        detail::settleIntent(db_, path_);
        wrote(); // rows of any table, which this connection's stamps must not miss
    }
}

int Connection::stepWrite(sqlite3_stmt* stmt)
{
    dropSnapshot();
    refuseIfDamaged();
    beforeWrite(path_);
    settleIntent();
    const auto attempt = [this, stmt] {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE || !readersMayHoldStaleSnapshot(rc))
            return rc;
        return retryWithoutReaders([stmt] {
            sqlite3_reset(stmt);
            return sqlite3_step(stmt);
        });
    };
    return waitOn(attempt(), [&] {
        sqlite3_reset(stmt);
        return attempt();
    });
}

int Connection::stepRead(sqlite3_stmt* stmt)
{
    const bool first = !sqlite3_stmt_busy(stmt);
    if (first && sharesActionHold(stmt))
        holdForAction();
    const int rc = sqlite3_step(stmt);
    if (!first)
        return rc;
    return waitOn(rc, [stmt] {
        sqlite3_reset(stmt);
        return sqlite3_step(stmt);
    });
}

int Connection::beginImmediate()
{
    dropSnapshot();
    const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK || !readersMayHoldStaleSnapshot(rc))
        return rc;
    return retryWithoutReaders([this] { return sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); });
}

bool CachedStatement::step()
{
    sqlite3_stmt* st = stmt_.get();
    const int rc = sqlite3_stmt_readonly(st) ? connection_.stepRead(st) : connection_.stepWrite(st);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    sqlite3_reset(st);
    if (isBusy(rc))
        connection_.raiseBusy(rc, st);
    raiseStatement(st, rc);
}

void Connection::raiseBusy(int rc, const QString& statement)
{
    raiseSqlite(db_, rc, lock_.writer(), statement);
}

} // namespace dao::detail
