#include "platform/dao/Connection.h"

#include "platform/dao/ActionHold.h"
#include "platform/dao/storage/Collation.h"
#include "platform/dao/ChangeLog.h"
#include "platform/dao/Damage.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Journal.h"
#include "platform/dao/LockWaitClock.h"
#include "platform/dao/LockWaitOn.h"
#include "platform/dao/NetworkVfs.h"
#include "platform/dao/RetoldError.h"
#include "platform/dao/Sqlite.h"
#include "platform/dao/WorkspaceCommit.h"
#include "platform/dao/WriteFault.h"
#include "platform/dao/sql/Translate.h"
#include "platform/files/CaseResolver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <sstream>
#include <thread>

namespace dao::detail {

namespace {

// Read plans kept by text before the cache starts again.
constexpr qsizetype kMostReadPlans = 512;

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

// SQLite takes an empty file, or a short one, for a new database and would
// write one into it: a file that does not start as a database is refused
// before anything is written to it or beside it.
void checkHeader(sqlite3* db, const QString& name)
{
    static const QByteArray magic("SQLite format 3\0", 16);
    const QByteArray header = fileHeader(db);
    if (header.size() < 100 || !header.startsWith(magic))
        throw sqliteError(err::DatabaseCorrupt, nullptr, SQLITE_NOTADB, name); // what SQLite would say of it
}

// Another program holding the file whole (a lock SQLite waited for in vain)
// makes the file in use, as the engine says of a file it cannot share.
[[noreturn]] void raiseOpening(sqlite3* db, int rc, const QString& name)
{
    if (isBusy(rc))
        throw sqliteError(err::FileInUse, db, rc, name);
    raiseSqlite(db, rc);
}

// Runs a pragma and gives its answer.
QByteArray pragmaAnswer(sqlite3* db, const char* sql, int* result)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    QByteArray answer;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            answer = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            rc = SQLITE_DONE;
        }
        if (rc == SQLITE_DONE)
            rc = sqlite3_reset(st);
        else
            sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    *result = rc;
    return answer;
}

// Runs a pragma; when `expected` is given, its answer must be that text.
void pragma(sqlite3* db, const char* sql, const char* expected, const QString& name)
{
    int rc = SQLITE_OK;
    const QByteArray answer = pragmaAnswer(db, sql, &rc);
    if (rc != SQLITE_OK)
        raiseOpening(db, rc, name);
    if (expected && answer.compare(expected, Qt::CaseInsensitive) != 0)
        raise(err::CannotOpenFile, name);
}

// A file held in WAL elsewhere cannot leave it, and going on in WAL over the
// network would lose that workstation's writes or ours: the opening waits
// for it to close the file, then says which one it is.
[[noreturn]] void refuseWalHeldElsewhere(const QString& name, const QString& holder)
{
    const QString who = holder.isEmpty() ? QStringLiteral("un autre poste")
                                         : QStringLiteral("le poste '%1'").arg(holder);
    throw runtime::RuntimeError(
        err::FileInUse,
        QStringLiteral("Impossible d'utiliser '%1' : %2 l'a ouvert sur son propre disque, dans un mode que les"
                       " postes du réseau ne peuvent pas partager. Réessayez lorsque ce poste l'aura fermé.")
            .arg(name, who));
}

// The threads of this process that hold a file's write lock, by path: a
// lock held by the very thread that waits for it would never go.
QString writeLockKey(const QString& path)
{
    std::ostringstream thread;
    thread << std::this_thread::get_id();
    return path + QLatin1Char('\n') + QString::fromStdString(thread.str());
}

// The journal a file's header names: 1 rollback, 2 WAL, 0 unknown.
int journalInHeader(sqlite3* db)
{
    const QByteArray header = fileHeader(db);
    return header.size() >= 20 ? header[18] : 0;
}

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

std::shared_ptr<Connection> Connection::open(const QString& given, bool exclusive, bool readOnly,
                                             const QString& connect, bool create)
{
    // Every workstation must lock the one file, however its name was spelt.
    const QString path = create ? given : files::resolveCase(given);
    const QFileInfo info(path);
    if (create && info.exists())
        raise(err::DatabaseExists);
    if (!create && !info.exists()) {
        if (!info.dir().exists())
            raise(err::CannotOpenFile, path);
        raise(err::FileNotFound, path);
    }
    if (create && !info.dir().exists())
        raise(err::CannotOpenFile, path);
    if (!create && !readOnly && !info.isWritable())
        raise(err::CannotOpenLocked, info.fileName());

    std::shared_ptr<Connection> c(new Connection);
    c->path_ = path;
    c->readOnly_ = readOnly;
    c->exclusive_ = exclusive;
    c->network_ = IsNetworkFolder(info.absolutePath());
    // URIs let a copy attach another file read only; a path never starts with "file:".
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
    if (create)
        flags |= SQLITE_OPEN_CREATE;
    c->openHandle(flags);
    if (!create) {
        try {
            checkHeader(c->db_, info.fileName());
        } catch (...) {
            sqlite3_close_v2(c->db_);
            c->db_ = nullptr;
            throw;
        }
    }
    c->lock_.acquire(path, exclusive, readOnly);
    // Said before the mark is left and the journal chosen, where the
    // computer of the disk looks for it.
    if (c->network_)
        c->lock_.holdAsNetworkUser();
    // A read-only open follows the same choice: over the network it must not
    // read the file in WAL either.
    const bool rollbackJournal = readOnly ? rollbackJournalToRead(path) : rollbackJournalFor(path);
    // Other workstations opening, switching the journal or committing hold
    // the file for a moment: waited for as every lock is.
    LockWaitClock& clock = lockWaitClock();
    const qint64 since = clock.nowMs();
    for (int attempt = 0;; ++attempt) {
        try {
            c->setUp(info.fileName(), rollbackJournal, connect);
            c->setUp_ = true;
            return c;
        } catch (const runtime::RuntimeError& e) {
            const bool locked = e.number() == err::FileInUse || e.number() == err::CouldNotUpdateLocked;
            if (!locked || clock.nowMs() - since >= kLockWaitMs) {
                c->close();
                if (e.number() == err::CouldNotUpdateLocked)
                    raiseInstead(e, err::FileInUse, info.fileName());
                throw;
            }
        } catch (...) {
            c->close();
            throw;
        }
        // A handle that has read the file in WAL holds it there: two network
        // openings would each keep it in WAL for the other until both give up.
        try {
            c->statements_.clear();
            c->tables_.clear();
            c->plans_.clear();
            sqlite3_close_v2(c->db_);
            c->db_ = nullptr;
            c->openHandle(flags);
        } catch (...) {
            c->lock_.release();
            throw;
        }
        clock.sleep(lockWaitPause(attempt));
    }
}

void Connection::openHandle(int flags)
{
    if (!network_)
        keepSystemVfsDefault();
    const char* vfs = network_ ? networkVfs() : nullptr;
    if (const int rc = sqlite3_open_v2(QFile::encodeName(path_).constData(), &db_, flags, vfs); rc != SQLITE_OK) {
        // SQLite's words are read before they go with the handle.
        const SqliteError error = sqliteError(err::CannotOpenFile, db_, rc, path_);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw error;
    }
    sqlite3_extended_result_codes(db_, 1);
    // An unknown double-quoted name must fail, not read as a text.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_busy_handler(db_, &Connection::waitForLock, this);
    // A copy under way in the rollback journal reads again what it changes.
    sqlite3_commit_hook(db_, &tellCommitToCopy, db_);
    sqlite3_create_collation_v2(db_, kCollationName, SQLITE_UTF8, nullptr, collate, nullptr);
    sql::registerFunctions(db_);
}

void Connection::setUp(const QString& name, bool rollbackJournal, const QString& connect)
{
    // Before this connection reads: once it has read in WAL, it holds the
    // file in WAL itself; over the network it could not read it at all.
    if (readOnly_ || network_)
        chooseJournal(name, rollbackJournal);
    // Touches the file: a file that is no database fails here.
    const char* const touch = "SELECT count(*) FROM sqlite_master";
    const int rc = sqlite3_exec(db_, touch, nullptr, nullptr, nullptr);
    if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT)
        throw sqliteError(err::DatabaseCorrupt, db_, rc, name, QLatin1String(touch));
    if (rc != SQLITE_OK)
        raiseOpening(db_, rc, name);
    // Lists page through large tables: a cache of 32 MB keeps their indexes in memory.
    pragma(db_, "PRAGMA cache_size=-32768", nullptr, name);
    if (!readOnly_) {
        if (!network_)
            chooseJournal(name, rollbackJournal);
        // Set here for good: SQLite refuses to change it inside a
        // transaction, and every commit must reach the disk.
        pragma(db_, "PRAGMA synchronous=FULL", nullptr, name);
        pragma(db_, "PRAGMA synchronous", "2", name);
        if (!hasTable(db_, "MSysFields"))
            createSystemTables(db_);
        settleIntent();
    }
    checkPassword(db_, connect);
}

void Connection::chooseJournal(const QString& name, bool rollback)
{
    // One opening at a time, so that a network workstation's mark cannot
    // fall between a local one's look for it and its switch to WAL.
    if (!lock_.lockJournalChoice())
        raise(err::FileInUse, name); // waited for as every lock at the opening
    const auto unlock = qScopeGuard([this] { lock_.unlockJournalChoice(); });
    // A network workstation leaves the mark before it chooses: looked for
    // again now. It leaves it under its own spelling: no need for another case.
    const QString folder = QFileInfo(path_).absolutePath();
    rollback = rollback || QFileInfo::exists(folder + QLatin1Char('/') + QLatin1String(kNetworkMarkName));
    if (!readOnly_ && !onlyRollbackJournalFor(path_))
        rollback = localJournalFollowsNetwork(folder, rollback);
    // Out of WAL by a handle of its own: a network connection cannot open it.
    if ((readOnly_ || network_) && rollback)
        leaveWalToRead(name);
    if (!readOnly_)
        setJournal(name, rollback);
}

bool Connection::localJournalFollowsNetwork(const QString& folder, bool marked)
{
    if (networkUsersIn(folder)) {
        // The mark gone (deleted by hand) while the network is in: never
        // WAL under it, and the mark back for the next openings.
        if (!marked)
            leaveNetworkMark(folder);
        return true;
    }
    // The network long gone, and no one else here: the folder is local again.
    if (marked && networkMarkOutlived(folder) && !lock_.othersHaveItOpen()) {
        removeNetworkMark(folder);
        return false;
    }
    return marked;
}

void Connection::leaveWalToRead(const QString& name)
{
    if (journalInHeader(db_) != 2)
        return;
    // A read-only connection cannot change the journal: one of its own does,
    // where the file may be written.
    sqlite3* db = nullptr;
    const bool opened = QFileInfo(path_).isWritable()
        && sqlite3_open_v2(QFile::encodeName(path_).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                           nullptr) == SQLITE_OK;
    if (!opened) {
        sqlite3_close_v2(db);
        throw runtime::RuntimeError(
            err::CannotOpenFile,
            QStringLiteral("Impossible de lire '%1' par le réseau : le fichier est resté dans un mode que les postes du"
                           " réseau ne peuvent pas partager, et ce poste ne peut pas y écrire pour l'en sortir."
                           " Ouvrez-le une fois sur le poste qui l'a sur son disque.")
                .arg(name));
    }
    int rc = SQLITE_OK;
    const QByteArray answer = pragmaAnswer(db, "PRAGMA journal_mode=DELETE", &rc);
    sqlite3_close_v2(db);
    if (isBusy(rc) || (rc == SQLITE_OK && answer.compare("delete", Qt::CaseInsensitive) != 0))
        refuseWalHeldElsewhere(name, lock_.walUser());
    if (rc != SQLITE_OK)
        throw sqliteError(err::CannotOpenFile, nullptr, rc, name, QStringLiteral("PRAGMA journal_mode=DELETE"));
}

void Connection::setJournal(const QString& name, bool rollback)
{
    int rc = SQLITE_OK;
    // DELETE rather than TRUNCATE or PERSIST: SQLite opens the journal again
    // at each transaction whatever the mode, so they sync the folder all the
    // same, and sync the journal once more when they empty it.
    const QByteArray answer = pragmaAnswer(db_, rollback ? "PRAGMA journal_mode=DELETE" : "PRAGMA journal_mode=WAL", &rc);
    const QByteArray expected = rollback ? "delete" : "wal";
    // SQLite leaves WAL only with the file to itself: busy, or still "wal".
    if (rollback && (isBusy(rc) || (rc == SQLITE_OK && answer.compare("wal", Qt::CaseInsensitive) == 0))) {
        // Held in WAL by this very computer, opening from its own disk: it
        // joins itself; the network workstations wait for it all the same.
        if (lock_.walUser() == WorkstationName() && !onlyRollbackJournalFor(path_))
            return setJournal(name, false);
        refuseWalHeldElsewhere(name, lock_.walUser());
    }
    if (rc != SQLITE_OK)
        raiseOpening(db_, rc, name);
    if (answer.compare(expected, Qt::CaseInsensitive) != 0)
        raise(err::CannotOpenFile, name);
    if (!rollback)
        lock_.setWalUser();
}

bool Connection::lockedByThisThread() const
{
    return writeLocksHere(writeLockKey(path_)) > (writing_ ? 1 : 0);
}

int Connection::waitForLock(void* self, int attempt)
{
    auto* c = static_cast<Connection*>(self);
    if (c->lockedByThisThread())
        return 0;
    LockWaitClock& clock = lockWaitClock();
    if (attempt == 0) {
        // This thread's own holds would keep the lock from ever coming.
        releaseActionHolds(c);
        c->waitingSince_ = clock.nowMs();
        c->waitTold_ = false;
    }
    const qint64 waited = clock.nowMs() - c->waitingSince_;
    if (waited >= kLockWaitMs)
        return 0;
    if (waited >= kLockWaitNoticeMs && !c->waitTold_) {
        c->waitTold_ = true;
        noticeLockWait(c->lock_.writer());
    }
    clock.sleep(lockWaitPause(attempt));
    return 1;
}

int Connection::waitOn(int rc, const std::function<int()>& attempt)
{
    if (!isBusy(rc) || lockedByThisThread())
        return rc;
    // Outside SQLite's call: the wait above may show a window.
    const LockWaits waits = lockWaitsOn();
    // A transaction SQLite gave up on is not tried again piecemeal.
    while (waits && isBusy(rc) && holdsWriteLock() == !sqlite3_get_autocommit(db_)
           && waits(errorText(err::CouldNotUpdateLocked, lock_.writer())))
        rc = attempt();
    return rc;
}

void Connection::setWriting(bool writing)
{
    lock_.setWriter(writing);
    if (writing == writing_)
        return;
    writing_ = writing;
    // Noted under the thread that took it, whichever lets it go.
    if (writing)
        writeLockKey_ = writeLockKey(path_);
    noteWriteLock(writeLockKey_, writing);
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
    if (snapshot_ && schemaVersion_ >= 0)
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
    if (++snapshotHolds_ > 1 || snapshot_ || !db_ || holdsWriteLock())
        return;
    // The pragma reads the file's header, which starts a read transaction;
    // left on its row, the statement keeps it open.
    CachedStatement st(*this, QStringLiteral("PRAGMA schema_version"));
    if (sqlite3_step(st.get()) != SQLITE_ROW)
        return; // reads take their own transactions, as without a hold
    const int version = sqlite3_column_int(st.get(), 0);
    if (version != schemaVersion_)
        forgetSchema(version);
    snapshot_ = st.take();
}

void Connection::releaseSnapshot()
{
    if (snapshotHolds_ > 0 && --snapshotHolds_ == 0 && !keptForAction())
        dropSnapshot();
}

bool Connection::keptForAction()
{
    // The reads that follow in the same user action share it still.
    if (!snapshot_ || actionHold_)
        return bool(snapshot_);
    if (!setUp_ || exclusive_ || holdsWriteLock() || !actionHoldsHere() || !readersBlockWriters())
        return false;
    actionHold_ = true;
    actionHeldSince_ = lockWaitClock().nowMs();
    noteActionHold(this);
    return true;
}

void Connection::dropSnapshot() noexcept
{
    // Handed back to the cache, reset: the read transaction ends with it
    // unless a reader still holds one.
    snapshot_ = Statement();
    if (actionHold_) {
        actionHold_ = false;
        forgetActionHold(this);
    }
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
    if (snapshot_) {
        if (!actionHold_ || snapshotHolds_ > 0 || lockWaitClock().nowMs() - actionHeldSince_ < kActionHoldMs)
            return;
        dropSnapshot();
    }
    if (holdsWriteLock() || !sqlite3_get_autocommit(db_) || !actionHoldsHere())
        return;
    takingActionHold_ = true;
    const auto taken = qScopeGuard([this] { takingActionHold_ = false; });
    // In WAL a read costs no call on the file: nothing to share.
    if (!readersBlockWriters())
        return;
    holdSnapshot();
    --snapshotHolds_;
    if (!snapshot_)
        return;
    actionHold_ = true;
    actionHeldSince_ = lockWaitClock().nowMs();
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
