#pragma once

#include <QString>

#include <functional>

// How a pessimistic Edit waits for the lock of another workstation. The
// layer above installs its wait (the pause, the state text and, after a
// long wait, the question to wait on or give up). Without one, the Edit
// reports the lock conflict at once.
namespace dao {

// The waits of one Edit: each call waits once and says whether to try again.
using LockWaits = std::function<bool(const QString& engineText)>;

void SetEditLockWait(std::function<LockWaits()> start);

namespace detail {
// The waits for a new Edit; empty when none is installed.
LockWaits editLockWaits();
} // namespace detail

} // namespace dao
