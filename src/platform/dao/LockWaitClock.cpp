#include "platform/dao/LockWaitClock.h"

#include "platform/dao/LockWaitOn.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

namespace dao {

namespace {

class RealClock : public LockWaitClock {
public:
    RealClock() { timer_.start(); }
    qint64 nowMs() override { return timer_.elapsed(); }
    void sleep(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

private:
    QElapsedTimer timer_;
};

std::atomic<LockWaitClock*>& installed()
{
    static std::atomic<LockWaitClock*> clock{nullptr};
    return clock;
}

struct WriteLocks {
    QMutex mutex;
    QHash<QString, int> byPath;
};

std::function<void(const QString&)>& notice()
{
    static std::function<void(const QString&)> installed;
    return installed;
}

std::function<LockWaits()>& lockWaitOnStart()
{
    static std::function<LockWaits()> start;
    return start;
}

thread_local int ownLockWaits = 0;

WriteLocks& writeLocks()
{
    static WriteLocks locks;
    return locks;
}

} // namespace

void SetLockWaitClock(LockWaitClock* clock)
{
    installed() = clock;
}

void SetLockWaitNotice(std::function<void(const QString& holder)> told)
{
    notice() = std::move(told);
}

void SetLockWaitOn(std::function<LockWaits()> start)
{
    lockWaitOnStart() = std::move(start);
}

OwnLockWait::OwnLockWait()
{
    ++ownLockWaits;
}

OwnLockWait::~OwnLockWait()
{
    --ownLockWaits;
}

namespace detail {

LockWaits lockWaitsOn()
{
    if (ownLockWaits > 0 || !lockWaitOnStart())
        return {};
    return lockWaitOnStart()();
}

void noticeLockWait(const QString& holder)
{
    if (notice())
        notice()(holder);
}

LockWaitClock& lockWaitClock()
{
    static RealClock real;
    LockWaitClock* clock = installed();
    return clock ? *clock : real;
}

int lockWaitPause(int)
{
    // Pauses that grew with the wait let a workstation that just came take
    // the lock again and again ahead of one that had waited long, until that
    // one gave up after kLockWaitMs (an opening refused, a read failed).
    // Random so that the waiting workstations do not all wake together.
    return 1 + int(QRandomGenerator::global()->bounded(4));
}

void noteWriteLock(const QString& path, bool held)
{
    WriteLocks& locks = writeLocks();
    QMutexLocker lock(&locks.mutex);
    int& count = locks.byPath[path];
    count += held ? 1 : -1;
    if (count <= 0)
        locks.byPath.remove(path);
}

int writeLocksHere(const QString& path)
{
    WriteLocks& locks = writeLocks();
    QMutexLocker lock(&locks.mutex);
    return locks.byPath.value(path);
}

} // namespace detail

} // namespace dao
