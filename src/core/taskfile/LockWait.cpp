/*
 * Supplies the clock, the pause and the Esc poll that lock waits run on, from a built-in
 * environment or an installed one, and switches the busy pointer. The chosen environment and the
 * pointer depth live in function-local statics, so they are common to all callers in the process.
 */
#include "core/taskfile/LockWait.h"

#include "core/messages/WindowHooks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace {

class RealEnvironment : public LockWaitEnvironment {
public:
    RealEnvironment() { timer_.start(); }
    qint64 nowMs() override { return timer_.elapsed(); }
    // A wait may sit inside a transaction: the timers and the clock go on,
    // but no keystroke or click may start other work before the retry.
    void pause(int ms) override
    {
        // Without an application object there is no event loop to run, so the thread just sleeps.
        if (!QCoreApplication::instance()) {
            QThread::msleep(static_cast<unsigned long>(ms));
            return;
        }
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    bool escapePressed() override { return windowhooks::escapePressed(); }

private:
    QElapsedTimer timer_;
};

LockWaitEnvironment*& currentEnvironment()
{
    static LockWaitEnvironment* e = nullptr;
    return e;
}

int& hourglassDepth()
{
    static int d = 0;
    return d;
}

} // namespace

LockWaitEnvironment& lockWaitEnvironment()
{
    static RealEnvironment real;
    return currentEnvironment() ? *currentEnvironment() : real;
}

void setLockWaitEnvironment(LockWaitEnvironment* environment)
{
    currentEnvironment() = environment;
}

void showHourglass()
{
    // The depth goes no higher than 1: a repeated show is ignored, and a single restorePointer
    // puts the pointer back however many shows came before.
    if (hourglassDepth() > 0)
        return;
    windowhooks::busyPointer(true);
    ++hourglassDepth();
}

void restorePointer()
{
    if (hourglassDepth() == 0)
        return;
    windowhooks::busyPointer(false);
    --hourglassDepth();
}
