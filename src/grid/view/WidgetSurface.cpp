/*
 * Gives a grid access to the widgets it lives in: the form around it, its drawing surface, an
 * optional header and an optional scroll bar. Form sizes cross this boundary in twips and as outer
 * sizes, while the other geometry stays in pixels. Any of the widgets may be absent or destroyed
 * early, so each call tests its pointer first and then does nothing or answers with an empty size,
 * zero or false.
 */
#include "grid/view/WidgetSurface.h"

#include "platform/win/Twips.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QPixmap>

namespace grid {

WidgetSurface::WidgetSurface(QWidget* form, QWidget* surface, QScrollBar* bar, QWidget* header)
    : form_(form), surface_(surface), bar_(bar), header_(header)
{
}

QSize WidgetSurface::formInnerSize() const
{
    return form_ ? form_->size() : QSize();
}

QSize WidgetSurface::formSizeTwips() const
{
    if (!form_)
        return QSize();
    // The outer size, title bar and borders included, to match what setFormSizeTwips takes.
    const QSize outer = form_->frameGeometry().size();
    return QSize(win::pixelsToTwips(outer.width()), win::pixelsToTwips(outer.height()));
}

void WidgetSurface::setFormSizeTwips(const QSize& size)
{
    if (!form_)
        return;
    // The size asked for includes the frame but resize sets the inner size, so the frame's share
    // is taken off after the conversion. For an outer width of 400 pixels and 10 of borders, the
    // form is resized to 390.
    const QSize frame = form_->frameGeometry().size() - form_->size();
    form_->resize(QSize(win::twipsToPixels(size.width()), win::twipsToPixels(size.height())) - frame);
}

bool WidgetSurface::formMinimized() const
{
    return form_ && form_->isMinimized();
}

bool WidgetSurface::formMaximized() const
{
    return form_ && form_->isMaximized();
}

QRect WidgetSurface::surfaceRect() const
{
    return surface_ ? surface_->geometry() : QRect();
}

void WidgetSurface::setSurfaceRect(const QRect& rect)
{
    if (surface_)
        surface_->setGeometry(rect);
}

QSize WidgetSurface::surfaceInnerSize() const
{
    return surface_ ? surface_->contentsRect().size() : QSize();
}

int WidgetSurface::headerWidth() const
{
    return header_ ? header_->width() : 0;
}

void WidgetSurface::setHeaderWidth(int width)
{
    if (header_)
        header_->resize(width, header_->height());
}

int WidgetSurface::scrollBarWidth() const
{
    return bar_ ? bar_->width() : 0;
}

void WidgetSurface::setScrollBarWidth(int width)
{
    if (bar_)
        bar_->resize(width, bar_->height());
}

void WidgetSurface::placeScrollBar(const QRect& rect)
{
    if (!bar_ || !surface_)
        return;
    // The rectangle is in the surface's coordinates. A bar that is the surface's child takes it as
    // it is; otherwise it is shifted by the surface's position, which fits a bar sharing the
    // surface's parent.
    if (bar_->parentWidget() == surface_)
        bar_->setGeometry(rect);
    else
        bar_->setGeometry(rect.translated(surface_->pos()));
}

void WidgetSurface::setScrollBarPageStep(int step)
{
    if (bar_)
        bar_->setPageStep(step);
}

void WidgetSurface::setScrollBarRange(int maximum, int value)
{
    if (!bar_)
        return;
    // Range and value are set by the grid here, so the bar must not report them back as if the
    // user had scrolled.
    const QSignalBlocker quiet(bar_);
    bar_->setRange(1, maximum);
    bar_->setValue(value);
}

void WidgetSurface::enableScrollBar()
{
    if (bar_)
        bar_->setEnabled(true);
}

bool WidgetSurface::formActive() const
{
    const QWidget* active = QApplication::activeWindow();
    // With no active window in the application at all, the form still counts as active.
    return form_ && (active == nullptr || active == form_->window());
}

bool WidgetSurface::focusInGrid() const
{
    const QWidget* focus = QApplication::focusWidget();
    // The null test matters: without it, no focus anywhere would compare equal to a member pointer
    // that is null too.
    return focus != nullptr && (focus == surface_ || focus == editor_ || focus == bar_ || focus == header_);
}

namespace {

// The descending sort pointer: an arrow pointing down.
QCursor downArrow()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawLine(8, 0, 8, 9);
    p.drawPolygon(QPolygon({QPoint(3, 9), QPoint(13, 9), QPoint(8, 15)}));
    // The hot spot is the arrow's tip, the lowest point of the triangle.
    return QCursor(pixmap, 8, 15);
}

} // namespace

void WidgetSurface::setPointer(int resource)
{
    if (!surface_)
        return;
    switch (resource) {
    case 102: surface_->setCursor(Qt::SplitHCursor); break;
    case 105: surface_->setCursor(Qt::UpArrowCursor); break;
    case 106: surface_->setCursor(downArrow()); break;
    case 208: surface_->setCursor(Qt::DragMoveCursor); break;
    default: surface_->unsetCursor(); break;
    }
    // The header shows the same pointer as the surface, including after the default case has
    // removed the surface's own.
    if (header_)
        header_->setCursor(surface_->cursor());
}

} // namespace grid
