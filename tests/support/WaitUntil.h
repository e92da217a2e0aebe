#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QThread>
#include <gtest/gtest.h>

// Lets events run until `done` holds, for at most `timeoutMs`. The answer is
// GoogleTest's, so that `ASSERT_TRUE(waitUntil(...))` fails the test when the
// condition never comes: Qt's waiting macros only leave the test body, and
// GoogleTest counts that as a pass.
template <typename Predicate>
::testing::AssertionResult waitUntil(Predicate done, int timeoutMs = 5000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (true) {
        if (done())
            return ::testing::AssertionSuccess();
        if (deadline.hasExpired())
            return ::testing::AssertionFailure() << "still not so after " << timeoutMs << " ms";
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // A window closed by deleteLater goes only when its deferred deletion
        // is delivered, which processEvents alone never does at this level.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
}
