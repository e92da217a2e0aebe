/*
 * Turns key presses on a watched canvas into scroll bar steps or callback calls. Handled keys are
 * consumed by returning true, so neither the canvas nor its parents act on them as well. The
 * canvas owns the filter as its QObject parent; the scroll area is merely pointed to and has to
 * exist whenever a key arrives.
 */
#include "printing/designerwindow/CanvasKeyFilter.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWidget>

CanvasKeyFilter::CanvasKeyFilter(QWidget* canvas, QAbstractScrollArea* area) : QObject(canvas), area_(area)
{
    // A plain widget takes no keyboard focus by default, and without focus no key press would
    // reach the filter.
    canvas->setFocusPolicy(Qt::StrongFocus);
    canvas->installEventFilter(this);
}

bool CanvasKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    QScrollBar* across = area_->horizontalScrollBar();
    QScrollBar* down = area_->verticalScrollBar();
    // The bars keep their values within their range.
    switch (key->key()) {
    case Qt::Key_Left:
        across->setValue(across->value() - across->singleStep());
        return true;
    case Qt::Key_Right:
        across->setValue(across->value() + across->singleStep());
        return true;
    case Qt::Key_Up:
        down->setValue(down->value() - down->singleStep());
        return true;
    case Qt::Key_Down:
        down->setValue(down->value() + down->singleStep());
        return true;
    case Qt::Key_PageUp:
        down->setValue(down->value() - down->pageStep());
        return true;
    case Qt::Key_PageDown:
        down->setValue(down->value() + down->pageStep());
        return true;
    // Delete and Space are consumed even when no callback is set.
    case Qt::Key_Delete:
        if (deletePressed)
            deletePressed();
        return true;
    case Qt::Key_Space:
        if (spacePressed)
            spacePressed();
        return true;
    case Qt::Key_F10:
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}
