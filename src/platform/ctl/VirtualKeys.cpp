/*
 * Translates key codes between Qt and the program's numbering: by an offset for function keys,
 * unchanged for digits and letters, and through one shared table for most others. A key with no
 * counterpart gives 0.
 */
#include "platform/ctl/VirtualKeys.h"

#include <QKeyEvent>

namespace ctl {

namespace {
struct Pair {
    int qt;
    int vk;
};
// Order matters to qtKey, which returns the first match: 9 comes back as Tab, not Backtab, and 13
// as Return, not Enter.
constexpr Pair kPairs[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},      {Qt::Key_Backtab, 9},  {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},    {Qt::Key_Shift, 16},   {Qt::Key_Control, 17}, {Qt::Key_Alt, 18},
    {Qt::Key_Escape, 27},   {Qt::Key_Space, 32},   {Qt::Key_PageUp, 33},  {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},      {Qt::Key_Home, 36},    {Qt::Key_Left, 37},    {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},    {Qt::Key_Down, 40},    {Qt::Key_Insert, 45},  {Qt::Key_Delete, 46},
};
} // namespace

int virtualKey(int key, bool keypad)
{
    // Without the keypad flag, plus and minus match nothing below and give 0.
    if (keypad && key == Qt::Key_Plus)
        return 107;
    if (keypad && key == Qt::Key_Minus)
        return 109;
    // F12 gives 112 + 11 = 123.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return key;
    for (const Pair& p : kPairs)
        if (p.qt == key)
            return p.vk;
    return 0;
}

int virtualKey(const QKeyEvent* e)
{
    return virtualKey(e->key(), e->modifiers().testFlag(Qt::KeypadModifier));
}

int qtKey(int vk)
{
    if (vk == 107)
        return Qt::Key_Plus;
    if (vk == 109)
        return Qt::Key_Minus;
    if (vk >= 112 && vk <= 135)
        return Qt::Key_F1 + (vk - 112);
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return vk;
    for (const Pair& p : kPairs)
        if (p.vk == vk)
            return p.qt;
    return 0;
}

int shiftState(Qt::KeyboardModifiers m)
{
    // The bits combine: Ctrl+Alt gives 2 | 4 = 6.
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

} // namespace ctl
