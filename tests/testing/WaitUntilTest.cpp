#include "support/WaitUntil.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest-spi.h>

TEST(WaitUntilTest, AConditionThatNeverComesFailsTheTest)
{
    EXPECT_FATAL_FAILURE(ASSERT_TRUE(waitUntil([] { return false; }, 10)), "still not so after 10 ms");
    EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(waitUntil([] { return false; }, 10)), "still not so after 10 ms");
}

// The one the suite runs on purpose, alone, and expects to fail.
TEST(WaitUntilTest, DISABLED_AConditionThatNeverComesFailsTheRun)
{
    ASSERT_TRUE(waitUntil([] { return false; }, 10));
}

TEST(WaitUntilTest, EventsRunWhileItWaits)
{
    bool fired = false;
    QTimer::singleShot(20, [&] { fired = true; });
    EXPECT_TRUE(waitUntil([&] { return fired; }, 5000));
}

// A window closed with deleteLater, as most of ours are.
TEST(WaitUntilTest, ADeferredDeletionIsDelivered)
{
    QPointer<QObject> object = new QObject;
    object->deleteLater();
    EXPECT_TRUE(waitUntil([&] { return object.isNull(); }, 5000));
}
