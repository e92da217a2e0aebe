#pragma once

#include "platform/dao/LockWaitClock.h"

#include <functional>

// The layer's lock waits on a clock that moves only when they pause: a wait
// of seconds runs at once, and `onSleep` lets the test act as the other
// workstation while one waits.
class TestLockClock : public dao::LockWaitClock {
public:
    TestLockClock() { dao::SetLockWaitClock(this); }
    ~TestLockClock() override { dao::SetLockWaitClock(nullptr); }
    qint64 nowMs() override { return now; }
    void sleep(int ms) override
    {
        now += ms;
        ++sleeps;
        if (onSleep)
            onSleep();
    }

    qint64 now = 0;
    int sleeps = 0;
    std::function<void()> onSleep;
};
