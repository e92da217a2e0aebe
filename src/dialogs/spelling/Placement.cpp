/*
 * Picks the top left corner of a dialog so that it leaves a given control uncovered when the
 * screen has room.
 */
#include "dialogs/spelling/Placement.h"

namespace spelling {

QPoint placeBesideControl(const QRect& control, const QSize& dialog, const QRect& screen)
{
    // The order is the preference. QRect corners are inclusive, hence the steps of one: a control
    // ending at x 299 leaves an area starting at 300.
    const QRect areas[] = {
        QRect(QPoint(control.left(), screen.top()), QPoint(screen.right(), control.top() - 1)),
        QRect(QPoint(control.right() + 1, screen.top()), QPoint(screen.right(), screen.bottom())),
        QRect(QPoint(screen.left(), control.bottom() + 1), QPoint(screen.right(), screen.bottom())),
        QRect(QPoint(screen.left(), screen.top()), QPoint(control.left() - 1, screen.bottom())),
    };
    for (const QRect& area : areas)
        if (area.width() >= dialog.width() && area.height() >= dialog.height())
            return area.center() - QPoint(dialog.width() / 2, dialog.height() / 2);
    return screen.center() - QPoint(dialog.width() / 2, dialog.height() / 2);
}

} // namespace spelling
