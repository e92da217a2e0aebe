/*
 * Keeps the control library's focus, entry-error and arrow-key state in process-wide variables,
 * written by setters and read by plain functions.
 */
#include "platform/ctl/LibraryState.h"

namespace {
int g_keyLostFocus = 0;
int g_keyLostFocusCb = 0;
int g_entryError = 0;
int g_arrows = -1;
} // namespace

int KeyLostFocus() { return g_keyLostFocus; }
int KeyLostFocusCb() { return g_keyLostFocusCb; }
int ErreurSaisie() { return g_entryError; }

int GestFleches(int state)
{
    // Non-zero states are stored as -1: after GestFleches(5), GestFleches(0) returns -1, which can
    // be passed back to restore it.
    const int previous = g_arrows;
    g_arrows = state != 0 ? -1 : 0;
    return previous;
}

namespace ctl {
void setKeyLostFocus(int key) { g_keyLostFocus = key; }
void setKeyLostFocusCb(int key) { g_keyLostFocusCb = key; }
void setEntryError(int error) { g_entryError = error; }
bool arrowMovesOn() { return g_arrows != 0; }
} // namespace ctl
