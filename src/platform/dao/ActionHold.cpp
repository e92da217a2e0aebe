#include "platform/dao/ActionHold.h"

#include "platform/dao/Connection.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <thread>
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

// The thread that gives up the holds kept past their time while their own
// thread does not read. It sleeps until the oldest is due, or until one
// comes; it and its lock are never destroyed, so that no connection closed
// at exit outlives them.
struct HoldWatcher {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Connection*> watched;
    bool running = false;

    void run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            if (watched.empty()) {
                changed.wait(lock);
                continue;
            }
            const qint64 now = holdClockMs();
            qint64 next = now + kActionHoldMs;
            std::erase_if(watched, [&](Connection* c) {
                const qint64 due = c->giveUpOldHold(now);
                next = due > 0 ? std::min(next, due) : next;
                return due == 0;
            });
            // Inside SQLite at this moment: tried again a moment later.
            changed.wait_for(lock, std::chrono::milliseconds(std::max<qint64>(next - now, 5)));
        }
    }
};

HoldWatcher& watcher()
{
    static auto* w = new HoldWatcher;
    return *w;
}

} // namespace

qint64 holdClockMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::mutex& holdMutex()
{
    return watcher().mutex;
}

void watchHold(Connection* c)
{
    HoldWatcher& w = watcher();
    if (std::find(w.watched.begin(), w.watched.end(), c) == w.watched.end())
        w.watched.push_back(c);
    if (!w.running) {
        w.running = true;
        std::thread([&w] { w.run(); }).detach();
    }
    w.changed.notify_one();
}

void stopWatchingHold(Connection* c) noexcept
{
    std::erase(watcher().watched, c);
}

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
