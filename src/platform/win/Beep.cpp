/*
 * Plays the application beep and keeps a process-wide count of the calls.
 */
#include "platform/win/Beep.h"

#include <QApplication>

namespace win {

namespace {
int g_beeps = 0;
}

void Beep()
{
    ++g_beeps;
    QApplication::beep();
}

int beepCount()
{
    return g_beeps;
}

void resetBeepCount()
{
    g_beeps = 0;
}

} // namespace win
