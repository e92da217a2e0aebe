#include "platform/dao/Engine.h"

#include "platform/dao/Connection.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Sqlite.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>

#include <optional>

namespace dao {

using namespace detail;

namespace {

// A writer's checkpoint can hold the file a moment; the copy waits this
// many times for it before giving up.
constexpr int kBusyTries = 50;
constexpr int kBusyPauseMs = 100;

struct Destination {
    sqlite3* db = nullptr;
    ~Destination() { sqlite3_close_v2(db); }
};

// Every page in one step: the source's read transaction spans the whole
// copy, so that commits made meanwhile elsewhere are left out whole.
int copyAll(sqlite3* from, sqlite3* to)
{
    int rc = SQLITE_BUSY;
    for (int attempt = 0; attempt < kBusyTries; ++attempt) {
        sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
        if (!backup)
            return sqlite3_errcode(to);
        rc = sqlite3_backup_step(backup, -1);
        const int finished = sqlite3_backup_finish(backup);
        if (rc == SQLITE_DONE)
            return finished;
        if (!isBusy(rc))
            return rc;
        QThread::msleep(kBusyPauseMs);
    }
    return rc;
}

// A commit under way elsewhere holds the file a moment at the opening too.
std::shared_ptr<Connection> openSource(const QString& source)
{
    for (int attempt = 1;; ++attempt) {
        try {
            return Connection::open(source, false, true, QString(), false);
        } catch (const runtime::RuntimeError& e) {
            if (e.number() != err::FileInUse || attempt >= kBusyTries)
                throw;
        }
        QThread::msleep(kBusyPauseMs);
    }
}

// The error of a copy that failed with `rc`, read from the copy's handle
// while it is open.
SqliteError copyError(sqlite3* to, int rc, const QString& source, const QString& destination)
{
    const int primary = rc & 0xFF;
    if (isBusy(rc))
        return sqliteError(err::FileInUse, to, rc, QFileInfo(source).fileName());
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        return sqliteError(err::DatabaseCorrupt, to, rc, QFileInfo(source).fileName());
    if (primary == SQLITE_FULL)
        return sqliteError(err::DiskFull, to, rc);
    return sqliteError(err::CannotOpenFile, to, rc, destination);
}

// Copies from the open connection into the new file; raises as SnapshotDatabase.
void copyInto(sqlite3* from, const QString& source, const QString& destination)
{
    if (QFileInfo::exists(destination))
        raise(err::DatabaseExists);
    std::optional<SqliteError> failure;
    {
        Destination d;
        int rc = sqlite3_open_v2(QFile::encodeName(destination).constData(), &d.db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK)
            rc = copyAll(from, d.db);
        if (rc != SQLITE_OK)
            failure = copyError(d.db, rc, source, destination);
    }
    if (!failure)
        return;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(destination + QLatin1String(suffix));
    throw *failure;
}

} // namespace

void SnapshotDatabase(const QString& source, const QString& destination)
{
    if (QFileInfo::exists(destination))
        raise(err::DatabaseExists);
    auto c = openSource(source);
    const auto close = qScopeGuard([&c] { c->close(); });
    copyInto(c->handle(), source, destination);
}

void SnapshotDatabase(const Database& source, const QString& destination)
{
    const auto& c = source.connection();
    c->ensureOpen();
    copyInto(c->handle(), c->path(), destination);
}

} // namespace dao
