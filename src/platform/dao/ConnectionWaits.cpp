#include "platform/dao/Connection.h"

#include "platform/dao/ActionHold.h"
#include "platform/dao/Errors.h"
#include "platform/dao/LockWaitClock.h"
#include "platform/dao/LockWaitOn.h"
#include "platform/dao/Sqlite.h"

#include <functional>
#include <sstream>
#include <thread>

// Waiting for another connection's lock, and the write locks this process holds.
namespace dao::detail {

namespace {

// The threads of this process that hold a file's write lock, by path: a
// lock held by the very thread that waits for it would never go.
QString writeLockKey(const QString& path)
{
    std::ostringstream thread;
    thread << std::this_thread::get_id();
    return path + QLatin1Char('\n') + QString::fromStdString(thread.str());
}

} // namespace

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

} // namespace dao::detail
