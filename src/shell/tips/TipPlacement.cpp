/*
 * Computes the tooltip's rectangle from the pointer, the measured text and the screen, without
 * touching any window.
 */
#include "shell/tips/TipPlacement.h"

namespace tips {

QRect placeTip(const QPoint& pointer, const QSize& text, const QRect& screen, const QRect& current, bool fixed)
{
    const int w = text.width();
    if (fixed)
        return QRect(current.topLeft(), QSize(w, current.height()));
    // Worked out from the screen's own origin, as on a single screen.
    const int x = pointer.x() - screen.left();
    const int y = pointer.y() - screen.top();
    // On a screen 1920 wide with w = 80, x = 100 gives 60, x = 20 gives 21, and x = 1900 gives
    // 1840.
    int left = x - w / 2;
    if (left < 0)
        left = x + 1;
    else if (x + w / 2 > screen.width())
        left = screen.width() - w;
    int top = y + kPointerGap;
    if (y + text.height() + kPointerGap > screen.height())
        top = y - kPointerGap - text.height();
    return QRect(QPoint(screen.left() + left, screen.top() + top), QSize(w, current.height()));
}

} // namespace tips
