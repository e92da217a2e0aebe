#include "platform/dao/Connection.h"

#include "platform/dao/Catalog.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Sqlite.h"

#include <functional>
#include <utility>
#include <vector>

// Transactions, their nested levels and the edit lock.
namespace dao::detail {

void Connection::begin()
{
    ensureWritable();
    if (transactionLevel_ == 0 && !editLock_) {
        settleIntent();
        const int rc = waitOn(beginImmediate(), [this] { return beginImmediate(); });
        if (rc != SQLITE_OK)
            raiseBusy(rc, QStringLiteral("BEGIN IMMEDIATE"));
        setWriting(true);
        lockedVersion_.reset();
        schemaLocked_ = false;
    } else {
        // Prepared once per level: a batch of writes opens one for every item.
        CachedStatement(*this, QStringLiteral("SAVEPOINT level") + QString::number(transactionLevel_ + 1)).step();
    }
    ++transactionLevel_;
}

void Connection::commit()
{
    ensureOpen();
    if (transactionLevel_ == 0)
        raise(err::CommitWithoutBegin);
    if (transactionLevel_ > 1 || editLock_) {
        CachedStatement(*this, QStringLiteral("RELEASE level") + QString::number(transactionLevel_)).step();
        // The level's work now stands or falls with the level around it.
        for (auto& undo : undos_)
            if (undo.first == transactionLevel_)
                undo.first = transactionLevel_ - 1;
        --transactionLevel_;
        return;
    }
    // On disk when it returns: the level set at the opening.
    const auto attempt = [this] { return sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); };
    const int rc = waitOn(attempt(), attempt);
    if (rc != SQLITE_OK)
        raiseBusy(rc, QStringLiteral("COMMIT"));
    undos_.clear();
    transactionLevel_ = 0;
    setWriting(false);
    lockedVersion_.reset();
    schemaLocked_ = false;
}

void Connection::rollback()
{
    ensureOpen();
    if (transactionLevel_ == 0)
        raise(err::CommitWithoutBegin);
    // A level rolled back may take a change of the schema with it.
    schemaLocked_ = false;
    wrote(); // undone writes may be of any table
    if (transactionLevel_ > 1 || editLock_) {
        execAll(db_, QStringLiteral("ROLLBACK TO level%1; RELEASE level%1").arg(transactionLevel_));
        const int level = transactionLevel_--;
        undoFrom(level);
        return;
    }
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    transactionLevel_ = 0;
    setWriting(false);
    lockedVersion_.reset();
    schemaLocked_ = false;
    schemaChanged();
    undoFrom(1);
}

void Connection::whenRolledBack(std::function<void()> undo)
{
    if (transactionLevel_ > 0 && undo)
        undos_.emplace_back(transactionLevel_, std::move(undo));
}

void Connection::undoFrom(int level) noexcept
{
    std::vector<std::function<void()>> due;
    while (!undos_.empty() && undos_.back().first >= level) {
        due.push_back(std::move(undos_.back().second));
        undos_.pop_back();
    }
    for (auto& undo : due) {
        try {
            undo();
        } catch (...) {
            // An undo that fails says so itself; the others still run.
        }
    }
}

void Connection::checkpoint()
{
    if (db_ && transactionLevel_ == 0 && !editLock_ && !readOnly_)
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void Connection::beginEditLock()
{
    if (transactionLevel_ > 0 || editLock_)
        return;
    settleIntent();
    const int rc = waitOn(beginImmediate(), [this] { return beginImmediate(); });
    if (rc != SQLITE_OK)
        raiseBusy(rc, QStringLiteral("BEGIN IMMEDIATE"));
    editLock_ = true;
    writesAtEditLock_ = localWrites_;
    setWriting(true);
    lockedVersion_.reset();
    schemaLocked_ = false;
}

void Connection::endEditLock(bool keep)
{
    if (!editLock_)
        return;
    const auto attempt = [this, keep] { return sqlite3_exec(db_, keep ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr); };
    const int rc = waitOn(attempt(), attempt);
    editLock_ = false;
    // A commit given up leaves SQLite's transaction open: nothing of it may stay.
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        keep = false;
    }
    // Writes undone, of any table: stamps taken since must not hold.
    if (!keep && localWrites_ != writesAtEditLock_)
        wrote();
    setWriting(false);
    lockedVersion_.reset();
    schemaLocked_ = false;
    // The levels committed inside the edit handed their outside work to it.
    if (!keep)
        undoFrom(0);
    else if (rc == SQLITE_OK)
        std::erase_if(undos_, [](const auto& undo) { return undo.first == 0; });
    if (rc != SQLITE_OK)
        raiseBusy(rc, QLatin1String(keep ? "COMMIT" : "ROLLBACK"));
}

} // namespace dao::detail
