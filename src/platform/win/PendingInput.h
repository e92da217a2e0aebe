#pragma once

class QWidget;

// Long work yields to the message loop through here: pending paint and
// timer events run, while the pending mouse and keyboard input is taken off
// the queue without reaching any widget. True when that input held a
// key-down of `keyCode` (the program's key numbering, 27 for Esc) or a
// left-button release on `window` or one of its children.
bool TraiteMessagesAttente(int keyCode, QWidget* window = nullptr);
