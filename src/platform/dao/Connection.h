#pragma once

#include "platform/dao/ActionHold.h"
#include "platform/dao/Catalog.h"
#include "platform/dao/LockFile.h"
#include "platform/dao/Sqlite.h"
#include "platform/dao/sql/Translate.h"

#include <QHash>
#include <QVariant>
#include <QVector>
#include <QString>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <unordered_map>
#include <utility>
#include <vector>

// One open database file: the SQLite connection, its lock file, the cached
// table definitions and prepared statements, and the transaction level.
namespace dao::detail {

// A query read step by step: its open statement holds the connection's read
// snapshot until it is let go.
class Reader {
public:
    // Lets go of the statement, then runs the query again and stands where
    // it was. A reader that cannot run it yet does so at its next read.
    virtual void suspend() = 0;
    virtual void resume() noexcept = 0;
    // Lets go of a statement kept between calls (Connection::keepReader),
    // as a call's end would have.
    virtual void letGoKept() noexcept = 0;

protected:
    ~Reader() = default;
};

class ReaderRegistration;

class Connection : private StatementCache {
public:
    static std::shared_ptr<Connection> open(const QString& path, bool exclusive, bool readOnly,
                                            const QString& connect, bool create);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return db_; }
    const QString& path() const { return path_; }
    bool readOnly() const { return readOnly_; }
    bool exclusive() const { return exclusive_; }
    int transactionLevel() const { return transactionLevel_; }
    // Work done outside the file within the open transaction level, undone
    // when that level is rolled back (by the caller, an error or a close),
    // and dropped once the outermost level commits. Nothing is kept outside
    // a transaction: that work is final.
    void whenRolledBack(std::function<void()> undo);
    bool editLockHeld() const { return editLock_; }   // write lock of a pessimistic Edit
    long long recordsAffected() const { return recordsAffected_; }
    void setRecordsAffected(long long count) { recordsAffected_ = count; }

    bool isOpen() const { return db_ != nullptr; }
    void close();
    void ensureOpen() const;        // 3420 once closed
    // 3027 for a read-only open, 3343 for a damaged file. Every write asks
    // first: a held snapshot goes then (holdSnapshot).
    void ensureWritable();
    void refuseIfDamaged() const;   // 3343 once the file was found damaged

    // Cached table definition (null when no such table, which is kept too:
    // a text that names no table is asked for at every opening of its query).
    std::shared_ptr<TableInfo> table(const QString& name);
    // Whether such a table exists, without reading its definition.
    bool tableExists(const QString& name);
    // A SELECT read forward: its translation and the engine types of its
    // columns, worked out at its first read and kept by its text until the
    // schema changes, as SQLite keeps its prepared statements.
    struct ReadPlan {
        sql::Translation translation;
        QVector<QString> names;
        QVector<int> types; // 0 where only a value tells
        bool described = false;
    };
    std::shared_ptr<ReadPlan> readPlan(const QString& sql);
    std::shared_ptr<TableInfo> requireTable(const QString& name);   // 3078
    void schemaChanged();
    // Bumped by every schema change of this connection: cursors built on an
    // older definition rebuild themselves from the current one.
    quint64 schemaGeneration() const { return schemaGeneration_; }
    // On a rollback journal a reader's lock holds off every other
    // workstation's commit: readers let go of it as each call returns. In
    // WAL a reader blocks no one and lets go only when a write needs it.
    bool readersBlockWriters()
    {
        if (readersBlockWriters_ < 0)
            readersBlockWriters_ = askJournal() ? 1 : 0;
        return readersBlockWriters_ == 1;
    }

    // Runs a table or column change with the open readers let go (SQLite
    // will not drop a table under a running statement); they read again
    // afterwards, on the new columns.
    void changeSchema(const std::function<void()>& change);

    // Changes whenever the file's content changes, here or elsewhere.
    quint64 changeStamp();
    // A write of this connection whose tables are not told.
    void wrote()
    {
        ++localWrites_;
        ++otherWrites_;
    }
    // A write of a record set to one table: `tableWrites` is that table's
    // counter (tableWrites()).
    void wrote(quint32* tableWrites)
    {
        ++localWrites_;
        ++*tableWrites;
    }
    // The counter of this connection's record-set writes to `table`; it
    // lives as long as the connection.
    quint32* tableWrites(const QString& table);
    // As changeStamp, for what concerns one table: writes of this
    // connection's record sets to other tables leave it as it is.
    quint64 tableStamp(const quint32* tableWrites);
    // In a transaction or a pessimistic edit: no other connection commits.
    bool holdsWriteLock() const { return transactionLevel_ > 0 || editLock_; }
    // The low half of tableStamp, as it stands now.
    quint32 localWritesTo(const quint32* tableWrites) const { return otherWrites_ + *tableWrites; }

    // The properties read by their names, each as the last read found it
    // (`found` false: no property of that name). Emptied when they may have
    // changed: a write of this connection not told as a record set's to
    // another table, a change of the schema, a commit of another connection.
    struct CachedProperty {
        bool found = false;
        QString name;
        int type = 0;
        QVariant value;
    };
    QHash<QString, CachedProperty>& propertyCache();
    // While held, the property cache asks the file whether another
    // connection committed once, not at each lookup.
    void holdPropertyVersion() { ++propertyHolds_; }
    void releasePropertyVersion()
    {
        if (--propertyHolds_ == 0)
            heldPropertyVersion_.reset();
    }

    // While held, the reads of this connection share one read transaction of
    // the file, where each took its own, a lock taken and given back: the
    // schema is asked once, and another workstation's commits show once the
    // last hold goes. The first write of the connection lets it go, so that
    // no write ever starts on a stale snapshot.
    void holdSnapshot();
    // Lets go the hold the reads of a user action share (ActionHold.h).
    void releaseActionHold() noexcept;
    void releaseSnapshot();
    // On a rollback journal a reader lets go of its read as each call
    // returns. Between the calls of one action it may keep its statement
    // open instead, while the action's hold lasts (ActionHold.h): it goes
    // with the hold, or is reset by the thread giving up an old hold.
    // True when kept.
    bool keepReader(Reader* reader, sqlite3_stmt* stmt);
    // Whether keepReader may keep one now, asked before the reader notes
    // where it stands.
    bool keepsReaders() const
    {
        return snapshot_ && !holdLost_ && db_ && sqlite3_db_mutex(db_) && holdClockMs() - heldAt_ < kActionHoldMs;
    }
    // A kept reader back in use: false when its statement was reset
    // meanwhile, and it must read again from where it stood.
    bool takeBackReader(Reader* reader) noexcept;
    // From the thread that watches the holds, with holdMutex held: lets go
    // the held snapshot once older than kActionHoldMs, unless this
    // connection is inside SQLite at this moment. The moment to ask again,
    // 0 when nothing is held any more.
    qint64 giveUpOldHold(qint64 now) noexcept;

    // A prepared statement by text, handed back to the cache on scope exit.
    Statement acquire(const QString& sql);

    // Steps a writing statement once, tried again after letting go of a stale
    // snapshot of this connection's own readers.
    int stepWrite(sqlite3_stmt* stmt);
    // Steps a reading statement once. Its first step, which takes the read,
    // waits for another workstation's lock as a write does; a later one is
    // never tried again, which would repeat rows.
    int stepRead(sqlite3_stmt* stmt);
    // stepRead of a statement that gave a row already: a later step, which
    // has nothing to wait for, inline for a run of rows.
    static int stepReadOn(sqlite3_stmt* stmt) { return sqlite3_step(stmt); }

    // Transactions: nested levels are savepoints; the outermost is an
    // immediate one so that a conflict shows at its start, not midway.
    void begin();
    void commit();
    void rollback();
    // The write lock a pessimistic Edit holds until Update or CancelUpdate.
    void beginEditLock();
    void endEditLock(bool keep);
    // The engine's error for `rc`, naming the workstation holding the lock;
    // `statement`, when one failed, goes with it.
    [[noreturn]] void raiseBusy(int rc, const QString& statement = {});
    [[noreturn]] void raiseBusy(int rc, sqlite3_stmt* stmt) { raiseBusy(rc, statementText(stmt)); }

    // Lets other workstations see the latest writes, unless a write is under way.
    void checkpoint();

    // Before a write outside a transaction: finishes what a writer that died
    // committing a workspace transaction left for this file.
    void settleIntent();

private:
    friend class ReaderRegistration;

    Connection() = default;
    // Opens the SQLite handle and gives it what every connection needs.
    void openHandle(int flags);
    // What the opening does once the file is open; run again while another
    // workstation holds the file.
    void setUp(const QString& name, bool rollbackJournal, const QString& connect);
    // The journal the opening wants (`rollback` when the folder is a
    // network one or carries the mark), settled with no other opening
    // choosing at the same time.
    void chooseJournal(const QString& name, bool rollback);
    // The rollback journal for a local opening for writing, `marked` when the
    // folder carries the mark: kept while a workstation of the network is in
    // the folder, mark or none; let go once the mark has outlived its time
    // and the file is open nowhere else.
    bool localJournalFollowsNetwork(const QString& folder, bool marked);
    void setJournal(const QString& name, bool rollback);
    // A read-only open on the rollback journal: a file left in WAL is taken
    // out of it first, or refused.
    void leaveWalToRead(const QString& name);
    // SQLite's busy handler: waits for another workstation's lock.
    static int waitForLock(void* self, int attempt);
    // Whether the write lock is held by another connection of this very
    // thread: no wait could see it go.
    bool lockedByThisThread() const;
    // Once the busy handler gave up with `rc`, waits on through the wait the
    // layer above installed, running `attempt` again after each wait, as
    // long as that wait says so.
    int waitOn(int rc, const std::function<int()>& attempt);
    // Holds or lets go of the write lock, as the lock file and the waits see it.
    void setWriting(bool writing);
    void giveBack(sqlite3_stmt* stmt) noexcept override;
    // Open readers. Their snapshot goes stale once another workstation
    // commits, and a write then fails: the write lets them go and tries again.
    void addReader(Reader* reader);
    void removeReader(Reader* reader);
    // Whether a write that failed with `rc` may have met the stale snapshot
    // of the readers, and is worth trying again once they let go.
    bool readersMayHoldStaleSnapshot(int rc) const;
    // Whether the file is on a rollback journal.
    bool askJournal() const;
    template <class Write>
    int retryWithoutReaders(Write write);
    int beginImmediate();
    int schemaVersion();
    // Drops what was worked out from the schema once it changed, here or
    // on another workstation.
    void followSchema();
    void forgetSchema(int version);
    quint64 dataVersion();
    void dropSnapshot() noexcept;
    // Runs, last first, the undos of `level` and the levels within it.
    void undoFrom(int level) noexcept;

    sqlite3* db_ = nullptr;
    QString path_;
    bool readOnly_ = false;
    bool exclusive_ = false;
    bool network_ = false;   // reached over the network: never in WAL
    int transactionLevel_ = 0;
    // whenRolledBack's work, each with the level it was done in.
    std::vector<std::pair<int, std::function<void()>>> undos_;
    bool editLock_ = false;
    bool writing_ = false;
    QString writeLockKey_;
    qint64 waitingSince_ = 0;
    bool waitTold_ = false;
    quint64 writesAtEditLock_ = 0;         // localWrites_ when the edit lock was taken
    long long recordsAffected_ = 0;
    quint64 localWrites_ = 0;
    quint32 otherWrites_ = 0;
    std::optional<quint64> lockedVersion_; // read under the write lock now held
    bool schemaLocked_ = false;            // schemaVersion_ read under the write lock now held
    std::unordered_map<QString, quint32> tableWrites_; // by lower-case name; nodes never move
    LockFile lock_;
    QHash<QString, std::shared_ptr<TableInfo>> tables_;
    QHash<QString, std::shared_ptr<ReadPlan>> plans_;
    QVector<Reader*> readers_;
    int schemaVersion_ = -1;
    int readersBlockWriters_ = -1;   // unknown until asked
    int snapshotHolds_ = 0;
    // "PRAGMA schema_version", stepped once and not reset; set and cleared
    // under holdMutex, which the thread giving up old holds takes.
    Statement snapshot_;
    std::atomic<qint64> heldAt_{0};      // holdClockMs when it was taken
    std::atomic<bool> holdLost_{false};  // reset by that thread: holds nothing
    // Steps snapshot_ and has it watched; false when the file could not be read.
    bool takeSnapshot();
    // Readers kept open between calls; under holdMutex.
    struct KeptReader {
        Reader* reader;
        sqlite3_stmt* stmt;
        bool reset;
    };
    std::vector<KeptReader> keptReaders_;
    void letGoKeptReaders() noexcept;
    // The snapshot taken for the reads of one user action, and when.
    void holdForAction();
    bool keptForAction();
    bool setUp_ = false;
    bool actionHold_ = false;
    bool takingActionHold_ = false;
    quint64 schemaGeneration_ = 0;
    QHash<QString, CachedProperty> propertyCache_;
    std::optional<std::array<quint64, 3>> propertyCacheStamp_; // data version, writes, schema generation
    int propertyHolds_ = 0;
    std::optional<quint64> heldPropertyVersion_;
    quint32* propertyWrites_ = nullptr;                        // tableWrites() of the property table
    // A statement's text with its hash, worked out once per use: texts are
    // long, and a lookup and the hand-back would hash them three times.
    struct SqlKey {
        QString sql;
        size_t hash = 0;
        bool operator==(const SqlKey& other) const { return hash == other.hash && sql == other.sql; }
    };
    struct SqlKeyHash {
        size_t operator()(const SqlKey& key) const { return key.hash; }
    };
    std::unordered_map<SqlKey, Statement, SqlKeyHash> statements_;
    // The text of each statement lent out, so that handing it back neither
    // rebuilds nor copies it.
    std::unordered_map<sqlite3_stmt*, SqlKey> lent_;
};

// A reader on the connection's list for as long as it lives.
class ReaderRegistration {
public:
    ReaderRegistration(Connection& connection, Reader& reader) : connection_(connection), reader_(reader)
    {
        connection_.addReader(&reader_);
    }
    ~ReaderRegistration() { connection_.removeReader(&reader_); }
    ReaderRegistration(const ReaderRegistration&) = delete;
    ReaderRegistration& operator=(const ReaderRegistration&) = delete;

private:
    Connection& connection_;
    Reader& reader_;
};

// A statement from the connection's cache for one use.
class CachedStatement {
public:
    CachedStatement(Connection& connection, const QString& sql)
        : connection_(connection), stmt_(connection.acquire(sql)) {}
    CachedStatement(const CachedStatement&) = delete;
    CachedStatement& operator=(const CachedStatement&) = delete;
    sqlite3_stmt* get() const { return stmt_.get(); }
    // true on a row; raises the engine's error otherwise.
    bool step();
    // The statement, kept on past this scope by the caller.
    Statement take() { return std::move(stmt_); }

private:
    Connection& connection_;
    Statement stmt_;
};

} // namespace dao::detail
