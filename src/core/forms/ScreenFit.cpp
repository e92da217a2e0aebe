/*
 * Computes where a window must stand for its whole frame to lie on the available screen, then
 * resizes and moves it there. expectedMargins supplies the decorations, insideArea does the
 * arithmetic on the inner rectangle, and fitOnScreen applies the result. The inner rectangle
 * excludes the frame, so each comparison with the area adds the margins first.
 */
#include "core/forms/ScreenFit.h"

#include "core/forms/FormTable.h"

#include <QScreen>
#include <QWidget>

QMargins expectedMargins(const QWidget* window)
{
    const auto margins = [](const QWidget* w) {
        const QRect outer = w->frameGeometry();
        const QRect inner = w->geometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                        outer.bottom() - inner.bottom());
    };
    const QMargins own = window->isWindow() ? margins(window) : QMargins();
    // Null margins on a framed window mean that its decorations are not known yet; only then is
    // the main window consulted.
    if (!own.isNull() || !window->isWindow() || window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return own;
    const QWidget* main = forms::mainWindow();
    if (main && main != window && main->isVisible())
        return margins(main);
    return own;
}

namespace forms {

QRect insideArea(const QRect& inner, const QMargins& frame, const QRect& area, bool shrink)
{
    QSize size = inner.size();
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    // The frame takes its share first: in an area 1000 wide with 5 on each side, the inner width
    // is at most 990.
    if (shrink)
        size = size.boundedTo(area.size() - frameSize);
    const QSize outer = size + frameSize;
    // The title bar first: a window taller than the area keeps it on screen.
    const int left = qMax(area.left(), qMin(inner.left() - frame.left(), area.right() + 1 - outer.width()));
    // The outer qMax wins when both edges cannot fit: with an area from 0 to 1079 and an outer
    // height of 1200, qMin gives at most -120, and qMax brings the top back to 0.
    const int top = qMax(area.top(), qMin(inner.top() - frame.top(), area.bottom() + 1 - outer.height()));
    return QRect(QPoint(left + frame.left(), top + frame.top()), size);
}

void fitOnScreen(QWidget* window)
{
    if (!window || !window->isWindow() || window->property(kPlacesItself).toBool()
        || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        return;
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = expectedMargins(window);
    const QRect inner = window->geometry();
    if (area.contains(inner.marginsAdded(frame)))
        return;
    // The least size its layout gives every text.
    const QSize least = window->minimumSize().expandedTo(window->minimumSizeHint()).boundedTo(inner.size());
    QRect place = insideArea(inner, frame, area, true);
    // Shrinking went below the least size on some side: that side is raised again, and the window
    // is placed anew without shrinking.
    if (place.size() != place.size().expandedTo(least))
        place = insideArea(QRect(inner.topLeft(), place.size().expandedTo(least)), frame, area, false);
    // Still larger than the screen: a side already on it stays where its
    // code put it.
    const QSize outer = place.size() + QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    if (outer.width() > area.width() && inner.left() - frame.left() >= area.left())
        place.moveLeft(inner.left());
    if (outer.height() > area.height() && inner.top() - frame.top() >= area.top())
        place.moveTop(inner.top());
    if (place.size() != inner.size())
        window->resize(place.size());
    // QWidget::move takes the frame's corner, while `place` is the inner rectangle, hence the
    // margins taken off.
    if (place.topLeft() != inner.topLeft())
        window->move(place.topLeft() - QPoint(frame.left(), frame.top()));
}

} // namespace forms
