#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// How long the layer waits for a lock another workstation holds before it
// reports the conflict: at the opening (3045) and at every read, write,
// transaction start and commit (3260). A lock held by another connection of
// this process is reported at once: the one thread that could let it go is
// the one waiting.
namespace dao {

inline constexpr int kLockWaitMs = 5000;

// Time and pauses of those waits. Tests install their own, so that none
// sleeps and a test can act as the other workstation while one waits.
class LockWaitClock {
public:
    virtual ~LockWaitClock() = default;
    // Monotonic milliseconds.
    virtual qint64 nowMs() = 0;
    virtual void sleep(int ms) = 0;
};

// nullptr puts the real clock back.
void SetLockWaitClock(LockWaitClock* clock);

// Told once a wait has lasted kLockWaitNoticeMs, with the workstation
// holding the write lock when known, so that the layer above says so in the
// status line. It runs inside the engine's call: it must not touch a
// database nor run an event loop.
inline constexpr int kLockWaitNoticeMs = 1000;
void SetLockWaitNotice(std::function<void(const QString& holder)> notice);

namespace detail {

LockWaitClock& lockWaitClock();
void noticeLockWait(const QString& holder);

// The pause before attempt `attempt` (0 first): a few milliseconds, the
// same at every attempt, so that every workstation waiting has its chance.
int lockWaitPause(int attempt);

// Connections of this process holding the write lock of a file, by path.
void noteWriteLock(const QString& path, bool held);
int writeLocksHere(const QString& path);

} // namespace detail

} // namespace dao
