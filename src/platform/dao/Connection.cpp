#include "platform/dao/Connection.h"

#include "platform/dao/storage/Collation.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Sqlite.h"
#include "platform/dao/sql/Translate.h"

#include <QDir>
#include <QFileInfo>

namespace dao::detail {

namespace {

// Lock waits stay short: the locked table access of the callers retries.
constexpr int kBusyTimeoutMs = 200;

int collate(void*, int na, const void* a, int nb, const void* b)
{
    return collation::compare(a, na, b, nb);
}

QString passwordOf(const QString& connect)
{
    for (const QString& part : connect.split(';', Qt::SkipEmptyParts)) {
        if (part.trimmed().startsWith(QLatin1String("PWD="), Qt::CaseInsensitive))
            return part.trimmed().mid(4);
    }
    return {};
}

bool hasTable(sqlite3* db, const char* name)
{
    Statement st(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"));
    st.bindText(1, QString::fromLatin1(name));
    return st.step();
}

void checkPassword(sqlite3* db, const QString& connect)
{
    if (!hasTable(db, "MSysAccess"))
        return;
    Statement st(db, QStringLiteral("SELECT Password FROM MSysAccess"));
    const QString stored = st.step() ? st.columnText(0) : QString();
    if (!stored.isEmpty() && stored != passwordOf(connect))
        raise(err::NotValidPassword);
}

} // namespace

Connection::~Connection()
{
    close();
}

std::shared_ptr<Connection> Connection::open(const QString& path, bool exclusive, bool readOnly,
                                             const QString& connect, bool create)
{
    const QFileInfo info(path);
    if (create && info.exists())
        raise(3204);
    if (!create && !info.exists()) {
        if (!info.dir().exists())
            raise(err::CannotOpenFile, path);
        raise(err::FileNotFound, path);
    }
    if (create && !info.dir().exists())
        raise(err::CannotOpenFile, path);
    if (!create && !readOnly && !info.isWritable())
        raise(err::CannotOpenLocked, info.fileName());

    auto c = std::make_shared<Connection>();
    c->path = path;
    c->readOnly = readOnly;
    c->exclusive = exclusive;
    c->lock.acquire(path, exclusive, readOnly);

    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    if (create)
        flags |= SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &c->db, flags, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(c->db);
        c->db = nullptr;
        raise(err::CannotOpenFile, path);
    }
    sqlite3_extended_result_codes(c->db, 1);
    // An unknown double-quoted name must fail, not read as a text.
    sqlite3_db_config(c->db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(c->db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_busy_timeout(c->db, kBusyTimeoutMs);
    // Lists page through large tables: a cache of 32 MB keeps their indexes in memory.
    sqlite3_exec(c->db, "PRAGMA cache_size=-32768", nullptr, nullptr, nullptr);
    sqlite3_create_collation_v2(c->db, kCollationName, SQLITE_UTF8, nullptr, collate, nullptr);
    sql::registerFunctions(c->db);
    try {
        // Touches the file: a file that is no database fails here.
        rc = sqlite3_exec(c->db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT)
            raise(err::DatabaseCorrupt, info.fileName());
        if (rc != SQLITE_OK)
            raiseSqlite(c->db, rc);
        if (!readOnly) {
            execAll(c->db, QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL"));
            if (!hasTable(c->db, "MSysFields"))
                createSystemTables(c->db);
        }
        checkPassword(c->db, connect);
    } catch (...) {
        c->close();
        throw;
    }
    return c;
}

void Connection::close()
{
    if (!db)
        return;
    for (sqlite3_stmt* st : std::as_const(statements_))
        sqlite3_finalize(st);
    statements_.clear();
    readers_.clear();
    if (!sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (transactionLevel > 0 || editLock)
        lock.setWriter(false);
    transactionLevel = 0;
    editLock = false;
    // Open recordsets may still hold statements: the handle closes with the last.
    sqlite3_close_v2(db);
    db = nullptr;
    lock.release();
    tables_.clear();
}

void Connection::ensureOpen() const
{
    if (!db)
        raise(err::ObjectInvalid);
}

void Connection::ensureWritable() const
{
    ensureOpen();
    if (readOnly)
        raise(err::ReadOnly);
}

int Connection::schemaVersion()
{
    CachedStatement st(*this, QStringLiteral("PRAGMA schema_version"));
    return st.step() ? sqlite3_column_int(st.get(), 0) : 0;
}

std::shared_ptr<TableInfo> Connection::table(const QString& name)
{
    ensureOpen();
    const int version = schemaVersion();
    if (version != schemaVersion_) {
        tables_.clear();
        schemaVersion_ = version;
    }
    const QString key = name.toLower();
    auto it = tables_.find(key);
    if (it != tables_.end())
        return it.value();
    auto info = loadTable(db, name);
    if (info)
        tables_.insert(key, info);
    return info;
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
    schemaVersion_ = -1;
    // Statements prepared on the old schema re-prepare themselves.
}

quint64 Connection::changeStamp()
{
    // The pragma looks at the file, so commits of other connections show.
    quint64 version = 0;
    if (db) {
        CachedStatement st(*this, QStringLiteral("PRAGMA data_version"));
        if (st.step())
            version = quint64(sqlite3_column_int64(st.get(), 0));
    }
    return (version << 32) ^ localWrites;
}

sqlite3_stmt* Connection::acquire(const QString& sql)
{
    ensureOpen();
    auto it = statements_.find(sql);
    if (it != statements_.end()) {
        sqlite3_stmt* st = it.value();
        statements_.erase(it);
        return st;
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v3(db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (rc != SQLITE_OK)
        raiseSqlite(db, rc);
    return st;
}

void Connection::giveBack(sqlite3_stmt* stmt)
{
    if (!stmt)
        return;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (!db) {
        sqlite3_finalize(stmt);
        return;
    }
    const QString sql = QString::fromUtf8(sqlite3_sql(stmt));
    if (statements_.contains(sql) || statements_.size() > 200)
        sqlite3_finalize(stmt);
    else
        statements_.insert(sql, stmt);
}

void Connection::addReader(Reader* reader)
{
    readers_.append(reader);
}

void Connection::removeReader(Reader* reader)
{
    readers_.removeOne(reader);
}

bool Connection::readersMayHoldStaleSnapshot(int rc) const
{
    const int primary = rc & 0xFF;
    if ((primary != SQLITE_BUSY && primary != SQLITE_LOCKED) || readers_.isEmpty() || !db)
        return false;
    // Inside a write transaction the snapshot is current: the lock is elsewhere.
    return sqlite3_get_autocommit(db) != 0;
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

int Connection::stepWrite(sqlite3_stmt* stmt)
{
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE || !readersMayHoldStaleSnapshot(rc))
        return rc;
    return retryWithoutReaders([stmt] {
        sqlite3_reset(stmt);
        return sqlite3_step(stmt);
    });
}

int Connection::beginImmediate()
{
    const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK || !readersMayHoldStaleSnapshot(rc))
        return rc;
    return retryWithoutReaders([this] { return sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); });
}

bool CachedStatement::step()
{
    // Only a write is tried again: a read restarted midway would repeat rows.
    const int rc = sqlite3_stmt_readonly(stmt_) ? sqlite3_step(stmt_) : connection_.stepWrite(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    sqlite3_reset(stmt_);
    if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED)
        connection_.raiseBusy(rc);
    raiseSqlite(connection_.db, rc);
}

void Connection::raiseBusy(int rc)
{
    raiseSqlite(db, rc, lock.writer());
}

void Connection::begin()
{
    ensureWritable();
    if (transactionLevel == 0 && !editLock) {
        const int rc = beginImmediate();
        if (rc != SQLITE_OK)
            raiseBusy(rc);
        lock.setWriter(true);
    } else {
        execAll(db, QStringLiteral("SAVEPOINT level%1").arg(transactionLevel + 1));
    }
    ++transactionLevel;
}

void Connection::commit()
{
    ensureOpen();
    if (transactionLevel == 0)
        raise(err::CommitWithoutBegin);
    if (transactionLevel > 1 || editLock) {
        execAll(db, QStringLiteral("RELEASE level%1").arg(transactionLevel));
        --transactionLevel;
        return;
    }
    // The outermost commit reaches the disk before it returns.
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    const int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        raiseBusy(rc);
    transactionLevel = 0;
    lock.setWriter(false);
}

void Connection::rollback()
{
    ensureOpen();
    if (transactionLevel == 0)
        raise(err::CommitWithoutBegin);
    ++localWrites;
    if (transactionLevel > 1 || editLock) {
        execAll(db, QStringLiteral("ROLLBACK TO level%1; RELEASE level%1").arg(transactionLevel));
        --transactionLevel;
        return;
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    transactionLevel = 0;
    lock.setWriter(false);
    schemaChanged();
}

void Connection::beginEditLock()
{
    if (transactionLevel > 0 || editLock)
        return;
    const int rc = beginImmediate();
    if (rc != SQLITE_OK)
        raiseBusy(rc);
    editLock = true;
    lock.setWriter(true);
}

void Connection::endEditLock(bool keep)
{
    if (!editLock)
        return;
    editLock = false;
    const int rc = sqlite3_exec(db, keep ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    lock.setWriter(false);
    if (rc != SQLITE_OK)
        raiseBusy(rc);
}

} // namespace dao::detail
