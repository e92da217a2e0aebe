/*
 * Lists the windows that can be arranged, finds the area they may use, and cascades, tiles or
 * offsets them within it. Positions are computed on frame rectangles, decorations included, and
 * placeFrame converts them to the inner size that resize expects. Windows are raised in list
 * order, so the last one ends on top.
 */
#include "core/forms/WindowArrangement.h"

#include "core/forms/FormTable.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace forms {

namespace {

// Equal minimum and maximum sizes mean a fixed size: such a window is moved but not resized.
bool sizable(const QWidget* w) { return w->minimumSize() != w->maximumSize(); }

// Frame corner and frame size: what the user sees of a window.
void placeFrame(QWidget* w, const QRect& frame)
{
    const QSize edges = w->frameGeometry().size() - w->size();
    if (sizable(w))
        w->resize((frame.size() - edges).expandedTo(w->minimumSize()));
    w->move(frame.topLeft());
}

// The size is cut first, so the moves can then bring every edge inside. With an area from 0 to
// 999, a frame at 900 and 300 wide ends at 1199; it is moved to end at 999 and starts at 700.
QRect within(const QRect& frame, const QRect& area)
{
    QRect r = frame;
    r.setWidth(qMin(r.width(), area.width()));
    r.setHeight(qMin(r.height(), area.height()));
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    return r;
}

} // namespace

QList<QWidget*> arrangeableWindows()
{
    QList<QWidget*> out;
    for (QWidget* w : loadedForms()) {
        // The main window is the ground the others are arranged on, and hidden or minimised ones
        // have no place to give.
        if (!w || w == mainWindow() || !w->isWindow() || !w->isVisible() || w->isMinimized())
            continue;
        if (w->objectName().compare(QLatin1String("InfoBull"), Qt::CaseInsensitive) == 0)
            continue;
        out << w;
    }
    return out;
}

QRect arrangementArea(const QWidget* w)
{
    QScreen* screen = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const QRect client = mainClientArea();
    const QWidget* main = mainWindow();
    if (client.isEmpty() || !main || !main->isVisible() || main->isMinimized())
        return available;
    const QRect both = client.intersected(available);
    // No overlap happens when the main window lies on another screen than `w`; the whole available
    // area of that screen serves then.
    return both.isEmpty() ? available : both;
}

int cascadeStep()
{
    const int title = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // A title bar of 30 gives steps of 34, one of 12 gives 24: each title stays visible under the
    // next window.
    return qMax(title, 20) + 4;
}

void stepOffOthers(QWidget* w, const QList<QWidget*>& others, const QRect& area)
{
    if (!w)
        return;
    const int step = cascadeStep();
    QRect frame = w->frameGeometry();
    // A corner counts as taken when nearly the same: with a step of 34 the limit is 17, so an
    // offset of 10 across and 6 down (16) is taken, and 10 and 7 is free.
    auto taken = [&](const QPoint& corner) {
        for (const QWidget* o : others)
            if (o && o != w && o->isVisible() && (o->frameGeometry().topLeft() - corner).manhattanLength() < step / 2)
                return true;
        return false;
    };
    // The bound ends the search even when each step leads back to a taken corner, as in an area
    // too small for the window.
    for (int i = 0; i <= others.size() && taken(frame.topLeft()); ++i) {
        frame.translate(step, step);
        // Past the area's edge the cascade starts again from its corner.
        if (!area.isEmpty() && (frame.right() > area.right() || frame.bottom() > area.bottom()))
            frame.moveTopLeft(area.topLeft());
    }
    w->move(frame.topLeft());
}

void cascadeWindows(const QList<QWidget*>& windows, const QRect& area)
{
    const int step = cascadeStep();
    QPoint corner = area.topLeft();
    for (QWidget* w : windows) {
        QRect frame(corner, w->frameGeometry().size());
        // The corner goes back to the start of the area, and the following windows step on from
        // there. A window too large even there is cut by within.
        if (frame.right() > area.right() || frame.bottom() > area.bottom()) {
            corner = area.topLeft();
            frame.moveTopLeft(corner);
        }
        placeFrame(w, within(frame, area));
        w->raise();
        corner += QPoint(step, step);
    }
}

void tileWindows(const QList<QWidget*>& windows, const QRect& area, Qt::Orientation orientation)
{
    const int n = int(windows.size());
    if (n == 0)
        return;
    for (int i = 0; i < n; ++i) {
        QRect part;
        if (orientation == Qt::Horizontal) {
            // Bounds come from the running product, not from a rounded part height, so no pixel is
            // lost: a height of 1000 for three windows gives cuts at 0, 333, 666 and 1000, the
            // last part being 334 high.
            const int top = area.top() + area.height() * i / n;
            const int bottom = area.top() + area.height() * (i + 1) / n;
            part = QRect(area.left(), top, area.width(), bottom - top);
        } else {
            const int left = area.left() + area.width() * i / n;
            const int right = area.left() + area.width() * (i + 1) / n;
            part = QRect(left, area.top(), right - left, area.height());
        }
        QWidget* w = windows[i];
        // A fixed-size window keeps its own size at its part's corner and may overlap the next
        // part.
        placeFrame(w, sizable(w) ? part : QRect(part.topLeft(), w->frameGeometry().size()));
        w->raise();
    }
}

} // namespace forms
