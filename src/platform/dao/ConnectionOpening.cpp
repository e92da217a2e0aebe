#include "platform/dao/Connection.h"

#include "platform/dao/Engine.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Journal.h"
#include "platform/dao/LockWaitClock.h"
#include "platform/dao/NetworkVfs.h"
#include "platform/dao/RetoldError.h"
#include "platform/dao/Sqlite.h"
#include "platform/dao/sql/Translate.h"
#include "platform/dao/storage/Collation.h"
#include "platform/files/CaseResolver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <unistd.h>

// Opening a database file, and the journal it is worked in.
namespace dao::detail {

namespace {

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

// The journal a file's header names: 1 rollback, 2 WAL, 0 unknown.
int journalInHeader(sqlite3* db)
{
    const QByteArray header = fileHeader(db);
    return header.size() >= 20 ? header[18] : 0;
}

// Which of the system tables the file has, in one read: on the network's
// journal each read takes a lock, looks for a journal and lets go.
struct SystemTables {
    bool fields = false;
    bool access = false;
};

SystemTables systemTablesOf(sqlite3* db)
{
    Statement st(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"
                                    " AND name IN ('MSysFields','MSysAccess')"));
    SystemTables found;
    while (st.step()) {
        const QString name = st.columnText(0);
        found.fields = found.fields || name.compare(QLatin1String("MSysFields"), Qt::CaseInsensitive) == 0;
        found.access = found.access || name.compare(QLatin1String("MSysAccess"), Qt::CaseInsensitive) == 0;
    }
    return found;
}

// Of a file that has the table MSysAccess.
void checkPassword(sqlite3* db, const QString& connect)
{
    Statement st(db, QStringLiteral("SELECT Password FROM MSysAccess"));
    const QString stored = st.step() ? st.columnText(0) : QString();
    if (!stored.isEmpty() && stored != passwordOf(connect))
        raise(err::NotValidPassword);
}

} // namespace

std::shared_ptr<Connection> Connection::open(const QString& given, bool exclusive, bool readOnly,
                                             const QString& connect, bool create)
{
    // Spelt right, as it nearly always is, the file is found, and found
    // writable, by one call: over a network each look is a round trip.
    const bool found = !create && ::access(QFile::encodeName(given).constData(), readOnly ? F_OK : W_OK) == 0;
    // Every workstation must lock the one file, however its name was spelt.
    const QString path = create || found ? given : files::resolveCase(given);
    const QFileInfo info(path);
    if (!found) {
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
    }

    std::shared_ptr<Connection> c(new Connection);
    c->path_ = path;
    c->readOnly_ = readOnly;
    c->exclusive_ = exclusive;
    c->network_ = IsNetworkFolder(info.absolutePath());
    // URIs let a copy attach another file read only; a path never starts with "file:".
    // On a rollback journal, serialized: the thread that gives up a read
    // hold kept too long (ActionHold.h) resets a statement while the
    // connection's own thread computes, and must know whether that thread
    // is inside SQLite. In WAL, where no hold is given up, no call pays it.
    // Guessed here; a guess proved wrong below opens again.
    const auto threading = [](bool rollback) { return rollback ? SQLITE_OPEN_FULLMUTEX : SQLITE_OPEN_NOMUTEX; };
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_URI
        | threading(c->network_ || (!readOnly && rollbackJournalForced()));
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
            // A local opening for writing kept on the rollback journal (by
            // the mark, or the network's workstations in the folder) opens
            // again, serialized. A file only read holds off few writers.
            if (sqlite3_db_mutex(c->db_) || readOnly || !c->readersBlockWriters()) {
                c->setUp_ = true;
                return c;
            }
            c->readersBlockWriters_ = -1;
            flags = (flags & ~SQLITE_OPEN_NOMUTEX) | threading(true);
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
    const char* vfs = network_ ? networkVfs() : localVfs();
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
    SystemTables tables;
    if (!readOnly_) {
        if (!network_)
            chooseJournal(name, rollbackJournal);
        // Set here for good: SQLite refuses to change it inside a
        // transaction, and every commit must reach the disk.
        pragma(db_, "PRAGMA synchronous=FULL", nullptr, name);
        pragma(db_, "PRAGMA synchronous", "2", name);
        tables = systemTablesOf(db_);
        if (!tables.fields)
            createSystemTables(db_);
        settleIntent();
    } else {
        tables = systemTablesOf(db_);
    }
    if (tables.access)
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

} // namespace dao::detail
