#pragma once

#include <QtGlobal>

// Time, pauses and the Esc poll of the lock waits (task file and table
// writes). Tests install their own so that a two-minute wait runs at once.
class LockWaitEnvironment {
public:
    virtual ~LockWaitEnvironment() = default;
    // Monotonic milliseconds.
    virtual qint64 nowMs() = 0;
    // Waits before the next attempt; timers run, user input waits.
    virtual void pause(int ms) = 0;
    // True when the user pressed Esc since the last poll.
    virtual bool escapePressed() = 0;
};

LockWaitEnvironment& lockWaitEnvironment();
// nullptr puts the real one back.
void setLockWaitEnvironment(LockWaitEnvironment* environment);

// The hourglass pointer for the time of a wait.
void showHourglass();
void restorePointer();
