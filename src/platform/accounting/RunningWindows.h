#pragma once

#include <QString>

// Our stand-in for bringing another program's main window forward by its
// title. A running accounting program announces its window here; nothing
// else on this machine can find another program's window.
namespace accountingprogram {

// True when a window of that title was running and is now in front.
bool bringToFront(const QString& title);

// The window of a program that started, or (`running` false) closed.
void announceWindow(const QString& title, bool running);

// How many times the window of that title was brought forward.
int activationCount(const QString& title);

} // namespace accountingprogram
