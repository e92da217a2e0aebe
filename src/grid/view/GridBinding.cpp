/*
 * Qt signals and filtered mouse events become calls on one grid. The constructor connects the
 * field and the scroll bar and puts an event filter on each surface. From then on the filter turns
 * presses, moves and releases into the grid's button and shift codes and consumes them.
 * Coordinates are those of the watched widget; presses and moves also say whether that is the
 * header.
 */
#include "grid/view/GridBinding.h"

#include "grid/model/Scroll.h"
#include "grid/view/GridPicture.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"

#include <QMouseEvent>
#include <QScrollBar>

namespace grid {

namespace {

// One bit per button, so several add up: left and right held together give 3.
int buttonsOf(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

} // namespace

// As a child of the picture the binding is deleted with it, and its connections end then too. The
// grid is held by plain reference and must outlive it.
GridBinding::GridBinding(Scroll& grid, GridPicture* picture, ctl::StdSais* field, QScrollBar* bar, GridPicture* header)
    : QObject(picture), grid_(grid), picture_(picture), header_(header)
{
    // Without tracking, Qt reports moves only while a button is down.
    picture->setMouseTracking(true);
    picture->installEventFilter(this);
    if (header) {
        header->setMouseTracking(true);
        header->installEventFilter(this);
    }
    if (field) {
        connect(field, &ctl::StdSais::movementRequested, this, [this](int code) { grid_.Deplacement(code); });
        connect(field, &ctl::StdSais::gotFocus, this, [this] {
            // The grid gives the field the focus itself on entering a cell.
            if (!grid_.DansScroll())
                grid_.GotFocus();
        });
        connect(field, &ctl::StdSais::lostFocus, this, [this] { grid_.SaisieLostFocus(); });
    }
    if (bar)
        connect(bar, &QScrollBar::valueChanged, this, [this](int value) { grid_.VScrollChange(value); });
}

bool GridBinding::eventFilter(QObject* watched, QEvent* event)
{
    const bool inHeader = watched == header_.data() && header_;
    if (watched != picture_.data() && !inHeader)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        // Its press came just before: a double click is two clicks.
        return true;
    case QEvent::MouseButtonPress: {
        // What lies under the press counts, whatever the last move said.
        auto* m = static_cast<QMouseEvent*>(event);
        const QPoint p = m->position().toPoint();
        if (!grid_.columnDragging())
            grid_.MouseMove(0, ctl::shiftState(m->modifiers()), p.x(), p.y(), inHeader);
        grid_.MouseDown(buttonsOf(m->button()), ctl::shiftState(m->modifiers()), p.x(), p.y(), inHeader);
        return true;
    }
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(event);
        const QPoint p = m->position().toPoint();
        grid_.MouseMove(buttonsOf(m->buttons()), ctl::shiftState(m->modifiers()), p.x(), p.y(), inHeader);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(event);
        const QPoint p = m->position().toPoint();
        // On a release buttons() no longer holds the button let go, so button() has to name it.
        grid_.MouseUp(buttonsOf(m->button()), ctl::shiftState(m->modifiers()), p.x(), p.y());
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace grid
