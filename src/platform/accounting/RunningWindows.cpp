/*
 * Keeps a process-wide table of announced window titles, in which bringing a window forward just
 * adds one to the count that activationCount reads.
 */
#include "platform/accounting/RunningWindows.h"

#include <QMap>

namespace accountingprogram {

namespace {

// Running window titles and how often each was brought forward.
QMap<QString, int>& runningWindows()
{
    static QMap<QString, int> windows;
    return windows;
}

} // namespace

bool bringToFront(const QString& title)
{
    auto it = runningWindows().find(title);
    if (title.isEmpty() || it == runningWindows().end())
        return false;
    ++it.value();
    return true;
}

void announceWindow(const QString& title, bool running)
{
    // Announcing a title again resets its count to 0; closing it drops the count altogether.
    if (running)
        runningWindows().insert(title, 0);
    else
        runningWindows().remove(title);
}

int activationCount(const QString& title)
{
    return runningWindows().value(title, 0);
}

} // namespace accountingprogram
