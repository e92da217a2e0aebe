#pragma once

#include <QString>

#include <functional>

// How a write waits on for another workstation's lock once the layer's own
// wait of seconds is over. The layer above installs its wait (the pause, the
// state text and, after a long wait, the question to wait on or give up).
// Without one, the write reports the lock conflict (3260).
namespace dao {

// The waits of one write: each call waits once and says whether to try again.
using LockWaits = std::function<bool(const QString& engineText)>;

void SetLockWaitOn(std::function<LockWaits()> start);

// For its lifetime, this thread's writes report the conflict once the
// layer's wait is over: the caller waits and retries itself.
class OwnLockWait {
public:
    OwnLockWait();
    ~OwnLockWait();
    OwnLockWait(const OwnLockWait&) = delete;
    OwnLockWait& operator=(const OwnLockWait&) = delete;
};

namespace detail {
// The waits for a new write; empty when none is installed, or while an
// OwnLockWait lives on this thread.
LockWaits lockWaitsOn();
} // namespace detail

} // namespace dao
