#include "platform/dao/Engine.h"

#include "platform/dao/Connection.h"
#include "platform/dao/Errors.h"
#include "platform/dao/NetworkVfs.h"
#include "platform/dao/PageCopy.h"
#include "platform/dao/Sqlite.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>

#include <functional>
#include <optional>

namespace dao {

using namespace detail;

namespace {

// A writer's checkpoint or commit can hold the file a moment; the copy
// waits this many times for it before giving up.
constexpr int kBusyTries = 50;
constexpr int kBusyPauseMs = 100;

std::function<void()>& betweenSteps()
{
    static std::function<void()> told;
    return told;
}

void tellBetweenSteps()
{
    if (betweenSteps())
        betweenSteps()();
}

// A workstation that died inside a commit leaves its journal for the next
// reader to play back, which a read-only handle cannot do: the file is
// opened for writing a moment to do it, as any opening would.
bool rollBackDeadCommit(const QByteArray& file, const char* vfs)
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, vfs);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, kBusyTries * kBusyPauseMs);
        rc = sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    }
    sqlite3_close_v2(db);
    return rc == SQLITE_OK;
}

bool rollBackDeadCommit(sqlite3* reader)
{
    sqlite3_vfs* vfs = nullptr;
    sqlite3_file_control(reader, "main", SQLITE_FCNTL_VFS_POINTER, &vfs);
    return rollBackDeadCommit(QByteArray(sqlite3_db_filename(reader, "main")), vfs ? vfs->zName : nullptr);
}

struct Destination {
    sqlite3* db = nullptr;
    ~Destination() { sqlite3_close_v2(db); }
};

// A read transaction on the source, writers waited for as every lock is.
// A connection already inside a transaction keeps its own.
class ReadHold {
public:
    explicit ReadHold(sqlite3* db) : db_(db), own_(sqlite3_get_autocommit(db) != 0) {}
    int hold()
    {
        if (!own_)
            return SQLITE_OK;
        int rc = SQLITE_BUSY;
        for (int attempt = 0; attempt < kBusyTries; ++attempt) {
            // The header alone: after a commit elsewhere SQLite reads every
            // page again, over the network one call each.
            rc = sqlite3_exec(db_, "BEGIN; PRAGMA schema_version", nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK)
                return rc;
            if (!sqlite3_get_autocommit(db_))
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            if (rc == SQLITE_READONLY_ROLLBACK && rollBackDeadCommit(db_))
                continue;
            if (!isBusy(rc))
                return rc;
            QThread::msleep(kBusyPauseMs);
        }
        return rc;
    }
    void release()
    {
        if (own_ && !sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }

private:
    sqlite3* db_;
    bool own_;
};

bool inWal(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    bool wal = false;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        wal = qstricmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal") == 0;
    sqlite3_finalize(st);
    return wal;
}

// In WAL a reader holds no writer off: SQLite's backup in one step, under
// the one read transaction it takes, is the file at one moment. Steps spare
// no save a wait there (bench/backup/snapshot_bench.cpp).
int copyInOneStep(sqlite3* from, sqlite3* to)
{
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        return sqlite3_errcode(to);
    int rc = SQLITE_OK;
    for (int busy = 0; busy < kBusyTries; ++busy) {
        rc = sqlite3_backup_step(backup, -1);
        if (!isBusy(rc))
            break;
        QThread::msleep(kBusyPauseMs);
    }
    const int finished = sqlite3_backup_finish(backup);
    return rc == SQLITE_DONE ? finished : rc;
}

// A commit under way elsewhere holds the file a moment at the opening too.
std::shared_ptr<Connection> openSource(const QString& source)
{
    for (int attempt = 1;; ++attempt) {
        try {
            return Connection::open(source, false, true, QString(), false);
        } catch (const SqliteError& e) {
            if (e.extendedCode() == SQLITE_READONLY_ROLLBACK && attempt < kBusyTries
                && rollBackDeadCommit(QFile::encodeName(QFileInfo(source).absoluteFilePath()), localVfs()))
                continue;
            if (e.number() != err::FileInUse || attempt >= kBusyTries)
                throw;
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
    if (inWal(from)) {
        Destination d;
        int rc = sqlite3_open_v2(QFile::encodeName(destination).constData(), &d.db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK)
            rc = copyInOneStep(from, d.db);
        if (rc != SQLITE_OK)
            failure = copyError(d.db, rc, source, destination);
    } else {
        ReadHold read(from);
        const PageCopyLocks locks{[&read] { return read.hold(); },
                                  [&read] {
                                      read.release();
                                      tellBetweenSteps();
                                  }};
        ChangeLog log(QString::fromUtf8(sqlite3_db_filename(from, "main")));
        if (const int rc = copyPages(from, destination, locks, &log); rc != SQLITE_OK)
            failure = copyError(from, rc, source, destination);
    }
    if (!failure)
        return;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(destination + QLatin1String(suffix));
    throw *failure;
}

} // namespace

void detail::setSnapshotStepSeam(std::function<void()> between)
{
    betweenSteps() = std::move(between);
}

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
