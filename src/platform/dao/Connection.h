#pragma once

#include "platform/dao/Catalog.h"
#include "platform/dao/LockFile.h"

#include <QHash>
#include <QVector>
#include <QString>
#include <memory>
#include <sqlite3.h>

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

protected:
    ~Reader() = default;
};

struct Connection {
    sqlite3* db = nullptr;
    QString path;
    bool readOnly = false;
    bool exclusive = false;
    int transactionLevel = 0;
    bool editLock = false;          // write lock held by a pessimistic Edit
    long long recordsAffected = 0;
    quint64 localWrites = 0;
    LockFile lock;

    ~Connection();
    static std::shared_ptr<Connection> open(const QString& path, bool exclusive, bool readOnly,
                                            const QString& connect, bool create);
    bool isOpen() const { return db != nullptr; }
    void close();
    void ensureOpen() const;        // 3420 once closed
    void ensureWritable() const;    // 3027 for a read-only open

    // Cached table definition (null when no such table).
    std::shared_ptr<TableInfo> table(const QString& name);
    std::shared_ptr<TableInfo> requireTable(const QString& name);   // 3078
    void schemaChanged();

    // Changes whenever the file's content changes, here or elsewhere.
    quint64 changeStamp();
    void wrote() { ++localWrites; }

    // Prepared statements by text, reset when handed back.
    sqlite3_stmt* acquire(const QString& sql);
    void giveBack(sqlite3_stmt* stmt);

    // Open readers. Their snapshot goes stale once another workstation
    // commits, and a write then fails: the write lets them go and tries again.
    void addReader(Reader* reader);
    void removeReader(Reader* reader);
    // Steps a writing statement once, tried again after letting go of a stale
    // snapshot of this connection's own readers.
    int stepWrite(sqlite3_stmt* stmt);

    // Transactions: nested levels are savepoints; the outermost is an
    // immediate one so that a conflict shows at its start, not midway.
    void begin();
    void commit();
    void rollback();
    // The write lock a pessimistic Edit holds until Update or CancelUpdate.
    void beginEditLock();
    void endEditLock(bool keep);
    [[noreturn]] void raiseBusy(int rc);

private:
    QHash<QString, std::shared_ptr<TableInfo>> tables_;
    QVector<Reader*> readers_;
    // Whether a write that failed with `rc` may have met the stale snapshot
    // of the readers, and is worth trying again once they let go.
    bool readersMayHoldStaleSnapshot(int rc) const;
    template <class Write>
    int retryWithoutReaders(Write write);
    int beginImmediate();
    int schemaVersion_ = -1;
    QHash<QString, sqlite3_stmt*> statements_;
    int schemaVersion();
};

// A statement from the connection's cache for one use.
class CachedStatement {
public:
    CachedStatement(Connection& connection, const QString& sql)
        : connection_(connection), stmt_(connection.acquire(sql)) {}
    ~CachedStatement() { connection_.giveBack(stmt_); }
    CachedStatement(const CachedStatement&) = delete;
    CachedStatement& operator=(const CachedStatement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    // true on a row; raises the engine's error otherwise.
    bool step();

private:
    Connection& connection_;
    sqlite3_stmt* stmt_;
};

} // namespace dao::detail
