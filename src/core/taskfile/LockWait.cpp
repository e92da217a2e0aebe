#include "core/taskfile/LockWait.h"

#include "core/messages/WindowMessages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QCursor>
#include <QGuiApplication>
#include <QThread>

namespace {

class RealEnvironment : public LockWaitEnvironment {
public:
    RealEnvironment() { timer_.start(); }
    qint64 nowMs() override { return timer_.elapsed(); }
    void pause(int ms) override
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(20);
        }
    }
    bool escapePressed() override { return TraiteMessagesAttente(27); }

private:
    QElapsedTimer timer_;
};

LockWaitEnvironment*& current()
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
    return current() ? *current() : real;
}

void setLockWaitEnvironment(LockWaitEnvironment* environment)
{
    current() = environment;
}

void showHourglass()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || hourglassDepth() > 0)
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    ++hourglassDepth();
}

void restorePointer()
{
    if (hourglassDepth() == 0)
        return;
    QGuiApplication::restoreOverrideCursor();
    --hourglassDepth();
}
