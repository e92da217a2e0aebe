#pragma once

#include <QList>
#include <QRect>

class QWidget;

namespace forms {

// The program's windows are top-level windows, not children of the main
// window: the Fenêtres menu and a window opening arrange them here.

// The windows the Fenêtres menu arranges: loaded, shown, not minimised,
// other than the main window and the tooltip window, in loading order.
QList<QWidget*> arrangeableWindows();

// Where windows are arranged: the main window's client area within the
// screen's available area, or that area alone without a main window.
QRect arrangementArea(const QWidget* w = nullptr);

// The offset from one window of a cascade to the next.
int cascadeStep();

// A window opening with its corner exactly on another's moves down and
// right until it shows its own title bar, staying within the area.
void stepOffOthers(QWidget* w, const QList<QWidget*>& others, const QRect& area);

// Each window one step below and right of the previous one from the
// area's corner, the last on top; sizes kept, brought within the area.
void cascadeWindows(const QList<QWidget*>& windows, const QRect& area);

// The area shared out: one above another (Qt::Horizontal, as "Mosaïque
// horizontale") or side by side (Qt::Vertical). A window that cannot be
// resized keeps its size.
void tileWindows(const QList<QWidget*>& windows, const QRect& area, Qt::Orientation orientation);

} // namespace forms
