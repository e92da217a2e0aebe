#pragma once

#include <functional>

class QObject;

// What window-free code asks of the windows. The window layer installs the
// real ones at start; without it (tools, logic tests) each does nothing, so
// no logic module needs a widget to build.
namespace windowhooks {

struct Hooks {
    std::function<void()> restorePointers;       // every busy pointer taken back
    std::function<void(bool on)> busyPointer;    // the hourglass on or off
    std::function<void()> repaintActiveWindow;
    std::function<bool()> escapePressed;         // Esc since the last poll
    std::function<void()> beep;
    std::function<void(QObject*)> bringForward; // a window shown, raised and activated
};

void install(Hooks hooks);

void restorePointers();
void busyPointer(bool on);
void repaintActiveWindow();
bool escapePressed();
void beep();
void bringForward(QObject* window);

// The hourglass for as long as it lives.
class BusyPointer {
public:
    BusyPointer() { busyPointer(true); }
    ~BusyPointer() { busyPointer(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

} // namespace windowhooks
