#include "platform/dao/ActionHold.h"

#include "platform/dao/Connection.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#include <vector>

namespace dao::detail {

namespace {

std::vector<Connection*>& holders()
{
    static std::vector<Connection*> held;
    return held;
}

bool programThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

bool actionHoldsHere()
{
    // Only under the program's event loop, which comes back to wait once
    // the action is handled: code that drives the layer itself never holds.
    if (!programThread() || QThread::currentThread()->loopLevel() == 0)
        return false;
    static bool watching = false;
    if (!watching) {
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        if (!dispatcher)
            return false;
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [] { releaseActionHolds(); });
        watching = true;
    }
    return true;
}

void noteActionHold(Connection* c)
{
    holders().push_back(c);
}

void forgetActionHold(Connection* c) noexcept
{
    if (!programThread())
        return;
    std::erase(holders(), c);
}

void releaseActionHolds(const Connection* keep) noexcept
{
    if (!programThread())
        return;
    // Each one leaves the list as it lets go.
    const std::vector<Connection*> held = holders();
    for (Connection* c : held)
        if (c != keep)
            c->releaseActionHold();
}

} // namespace dao::detail
