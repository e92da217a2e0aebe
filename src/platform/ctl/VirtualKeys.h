#pragma once

#include <Qt>

class QKeyEvent;

namespace ctl {

// The key codes the program compares against, by name.
enum VirtualKey : int {
    VkReturn = 13,
    VkEscape = 27,
    VkF2 = 113,
    VkF12 = 123,
};

// Key codes as the program numbers them (13 Enter, 27 Esc, 112 F1 ...,
// 107 and 109 the keypad plus and minus), from Qt's keys and back.
int virtualKey(int qtKey, bool keypad = false);
int virtualKey(const QKeyEvent* e);
int qtKey(int virtualKey);
// The shift state as the program numbers it: 1 Shift, 2 Ctrl, 4 Alt.
int shiftState(Qt::KeyboardModifiers modifiers);

} // namespace ctl
