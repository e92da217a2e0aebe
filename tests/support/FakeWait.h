#pragma once

#include "core/taskfile/LockWait.h"

#include <functional>

// A clock that advances only when the code under test pauses; `onPause`
// lets a test act as the other workstation at a given moment.
class FakeWait : public LockWaitEnvironment {
public:
    FakeWait() { setLockWaitEnvironment(this); }
    ~FakeWait() override { setLockWaitEnvironment(nullptr); }
    qint64 nowMs() override { return now; }
    void pause(int ms) override
    {
        now += ms;
        ++pauses;
        if (onPause)
            onPause(now);
    }
    bool escapePressed() override { return false; }

    qint64 now = 0;
    int pauses = 0;
    std::function<void(qint64)> onPause;
};
