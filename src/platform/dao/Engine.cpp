/*
 * Keeps the state that lasts for the whole process: the connections opened here, the settings and
 * the depth of the workspace transaction. Opening or creating a database records its connection in
 * a weak list, and collectOpen turns that list into strong references for Idle and the workspace
 * calls, which then work outside the mutex. Compaction and repair open an exclusive connection of
 * their own that is not recorded, so workspace transactions pass it by.
 */
#include "platform/dao/Engine.h"

#include "platform/dao/Catalog.h"
#include "platform/dao/Connection.h"
#include "platform/dao/Damage.h"
#include "platform/dao/Errors.h"
#include "platform/dao/LockFile.h"
#include "platform/dao/RetoldError.h"
#include "platform/dao/Sqlite.h"
#include "platform/dao/WorkspaceCommit.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QMutex>
#include <vector>

namespace dao {

using namespace detail;

namespace {

struct EngineState {
    QMutex mutex;
    QString workstation;
    QString systemDB;
    QString defaultUser = QStringLiteral("Admin");
    QString defaultPassword;
    std::vector<std::weak_ptr<Connection>> open;
    int workspaceLevel = 0;
};

EngineState& engine()
{
    static EngineState state;
    return state;
}

// Fills `live` with the open connections and forgets the closed ones.
void collectOpen(std::vector<std::shared_ptr<Connection>>& live)
{
    auto& e = engine();
    QMutexLocker lock(&e.mutex);
    live.reserve(e.open.size());
    // Closes the gaps in place: kept marks the next free slot. With open, closed, open, it waits
    // on the second slot, the third entry moves there, and the erase drops the last slot.
    auto kept = e.open.begin();
    for (auto& w : e.open) {
        if (auto c = w.lock(); c && c->isOpen()) {
            live.push_back(std::move(c));
            if (&*kept != &w)
                *kept = std::move(w);
            ++kept;
        }
    }
    e.open.erase(kept, e.open.end());
}

std::vector<std::shared_ptr<Connection>> openConnections()
{
    std::vector<std::shared_ptr<Connection>> live;
    collectOpen(live);
    return live;
}

std::unique_ptr<Database> track(std::shared_ptr<Connection> c)
{
    auto& e = engine();
    {
        QMutexLocker lock(&e.mutex);
        // The weak entry is taken before the pointer is moved into the Database; the other way
        // round it would record nothing.
        e.open.push_back(c);
    }
    return std::make_unique<Database>(std::move(c));
}

} // namespace

std::unique_ptr<Database> OpenDatabase(const QString& file, bool exclusive, bool readOnly, const QString& connect)
{
    return track(Connection::open(file, exclusive, readOnly, connect, false));
}

std::unique_ptr<Database> CreateDatabase(const QString& file)
{
    return track(Connection::open(file, false, false, QString(), true));
}

void CompactDatabase(const QString& source, const QString& destination)
{
    const bool inPlace = destination.isEmpty()
        || QFileInfo(destination).absoluteFilePath() == QFileInfo(source).absoluteFilePath();
    if (!inPlace && QFileInfo::exists(destination))
        raise(err::DatabaseExists);
    auto c = Connection::open(source, true, false, QString(), false);
    const QString target = inPlace ? source + QStringLiteral(".compact~") : destination;
    // VACUUM INTO refuses a target that already has content, so a copy left by an interrupted run
    // is removed first.
    QFile::remove(inPlace ? target : QString());
    try {
        // Everything back in the main file, so the copy and the rename see it all.
        execAll(c->handle(), QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE"));
        Statement st(c->handle(), QStringLiteral("VACUUM INTO ?"));
        st.bindText(1, target);
        st.step();
    } catch (...) {
        QFile::remove(target);
        throw;
    }
    // The copy's name is the source's plus a suffix, so both lie in one folder and a single rename
    // can replace the source.
    if (inPlace) {
        // The exclusive lock is still held: nobody opens the file between.
        if (::rename(QFile::encodeName(target).constData(), QFile::encodeName(source).constData()) != 0) {
            QFile::remove(target);
            raise(err::FileInUse, QFileInfo(source).fileName());
        }
    }
    c->close();
}

void RepairDatabase(const QString& file)
{
    auto c = Connection::open(file, true, false, QString(), false);
    const QString sql = QStringLiteral("PRAGMA integrity_check");
    QString finding;
    // Each run overwrites finding, so an error raised at the end carries the result of the last
    // check.
    auto check = [&]() {
        Statement st(c->handle(), sql);
        finding = st.step() ? st.columnText(0) : QString();
        return finding == QLatin1String("ok");
    };
    bool ok = false;
    try {
        ok = check();
        // REINDEX rebuilds indexes from the table rows, which can cure damage confined to indexes.
        // The second check decides whether that was enough.
        if (!ok) {
            execAll(c->handle(), QStringLiteral("REINDEX"));
            ok = check();
        }
    } catch (const runtime::RuntimeError& e) {
        // A check that cannot even run finds the file damaged, in SQLite's
        // words.
        c->close();
        raiseInstead(e, err::DatabaseCorrupt, QFileInfo(file).fileName());
    }
    c->close();
    if (!ok)
        detail::raiseDamaged(file, finding, sql);
    // Reached only after a check answered "ok"; from here writes to the file are no longer refused
    // for an earlier mark.
    ClearDamaged(file);
}

ExclusiveHold::ExclusiveHold(const QString& file, bool ownOpens) : lock_(std::make_unique<LockFile>())
{
    // The lock comes before the lending: if it is refused, the constructor raises and nothing has
    // been lent.
    lock_->acquire(file, true, false);
    if (ownOpens) {
        lent_ = file;
        lendToThisProcess(file);
    }
}

ExclusiveHold::~ExclusiveHold()
{
    // The destructor's body runs before its members are destroyed, so the lending ends while the
    // lock is still held.
    if (!lent_.isEmpty())
        endLending(lent_);
}

bool HeldExclusively(const QString& file)
{
    return heldExclusively(file);
}

void Idle()
{
    // The list's storage is kept between calls.
    thread_local std::vector<std::shared_ptr<Connection>> live;
    // Drops the strong references even when a checkpoint raises; otherwise this thread's list
    // would keep connections alive until the next call. Clearing a vector leaves its capacity.
    struct Release {
        std::vector<std::shared_ptr<Connection>>& held;
        ~Release() { held.clear(); }
    } release{live};
    collectOpen(live);
    for (const auto& c : live)
        c->checkpoint();
}

void SetWorkstationName(const QString& name)
{
    auto& e = engine();
    QMutexLocker lock(&e.mutex);
    e.workstation = name;
}

QString WorkstationName()
{
    auto& e = engine();
    QMutexLocker lock(&e.mutex);
    // The host name is looked up at the first request and kept. Setting an empty name brings it
    // back at the next one.
    if (e.workstation.isEmpty())
        e.workstation = QSysInfo::machineHostName();
    return e.workstation;
}

void SetSystemDB(const QString& path) { QMutexLocker lock(&engine().mutex); engine().systemDB = path; }
QString SystemDB() { QMutexLocker lock(&engine().mutex); return engine().systemDB; }
void SetDefaultUser(const QString& user) { QMutexLocker lock(&engine().mutex); engine().defaultUser = user; }
void SetDefaultPassword(const QString& password) { QMutexLocker lock(&engine().mutex); engine().defaultPassword = password; }

namespace workspace {

void BeginTrans()
{
    const auto connections = openConnections();
    // Records how far the loop came: if the third connection fails to begin, the first two are
    // rolled back and the level stays as it was.
    std::vector<std::shared_ptr<Connection>> begun;
    try {
        for (const auto& c : connections) {
            if (c->readOnly())
                continue;
            c->begin();
            begun.push_back(c);
        }
    } catch (...) {
        for (const auto& c : begun)
            c->rollback();
        throw;
    }
    // Row noting starts with the outermost level and lasts until that level is committed or rolled
    // back.
    if (engine().workspaceLevel == 0)
        for (const auto& c : begun)
            startNotingRows(c);
    ++engine().workspaceLevel;
}

void CommitTrans()
{
    if (engine().workspaceLevel == 0)
        raise(err::CommitWithoutBegin);
    const auto connections = openConnections();
    // After two BeginTrans, the first commit finds level 2 and just commits one level on each
    // connection; the second finds level 1 and hands them all to commitAsOne. If that raises, the
    // level is still 1, so the caller can roll back.
    if (engine().workspaceLevel == 1) {
        commitAsOne(connections);
        stopNotingRows();
    } else {
        for (const auto& c : connections)
            if (c->transactionLevel() > 0)
                c->commit();
    }
    --engine().workspaceLevel;
}

void Rollback()
{
    if (engine().workspaceLevel == 0)
        raise(err::CommitWithoutBegin);
    // Connections without a transaction are passed over: those skipped as read-only, or opened
    // since BeginTrans.
    for (const auto& c : openConnections())
        if (c->transactionLevel() > 0)
            c->rollback();
    if (engine().workspaceLevel == 1)
        stopNotingRows();
    --engine().workspaceLevel;
}

int TransactionLevel()
{
    return engine().workspaceLevel;
}

} // namespace workspace

} // namespace dao
