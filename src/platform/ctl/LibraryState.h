#pragma once

// Exported state of the control library, shared by every form.

// Key code that took the focus off the last edit field (13 Enter, 9 Tab,
// 38 / 40 arrows; 0 for the mouse or a window change).
int KeyLostFocus();
// The same for the last check box or button left.
int KeyLostFocusCb();
// Non-zero when the last edit field left holds an invalid entry.
int ErreurSaisie();

// Arrow-key moves between fields: -1 (or any non-zero) on, 0 off; returns the
// previous state.
int GestFleches(int state);

namespace ctl {
void setKeyLostFocus(int key);
void setKeyLostFocusCb(int key);
void setEntryError(int error);
bool arrowMovesOn();
} // namespace ctl
