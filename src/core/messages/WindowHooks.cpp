/*
 * Forwards each request to the matching function of one shared set of hooks, and skips those left
 * empty.
 */
#include "core/messages/WindowHooks.h"

#include <utility>

namespace windowhooks {

namespace {
Hooks& current()
{
    static Hooks h;
    return h;
}
} // namespace

// Replaces the whole set: a hook left empty in the new one stops working.
void install(Hooks hooks) { current() = std::move(hooks); }

void restorePointers()
{
    if (current().restorePointers)
        current().restorePointers();
}

void busyPointer(bool on)
{
    if (current().busyPointer)
        current().busyPointer(on);
}

void repaintActiveWindow()
{
    if (current().repaintActiveWindow)
        current().repaintActiveWindow();
}

// Without a hook the answer is false, so polling work simply goes on.
bool escapePressed() { return current().escapePressed && current().escapePressed(); }

void beep()
{
    if (current().beep)
        current().beep();
}

void bringForward(QObject* window)
{
    if (current().bringForward && window)
        current().bringForward(window);
}

} // namespace windowhooks
