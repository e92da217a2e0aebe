#include "core/taskfile/LockWait.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

// The real pause of a lock wait is no blind sleep: the list's count timer
// and the clock go on while it waits. (That it holds keystrokes needs real
// platform input, which the offscreen platform delivers at once.)
TEST(LockPauseTest, TimersRunDuringTheWait)
{
    bool timerRan = false;
    QTimer::singleShot(0, [&] { timerRan = true; });
    lockWaitEnvironment().pause(1);
    EXPECT_TRUE(timerRan);
}
