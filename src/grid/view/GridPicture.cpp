#include "grid/view/GridPicture.h"

#include "grid/view/ImageCanvas.h"

#include <QPaintEvent>
#include <QPainter>

namespace grid {

GridPicture::GridPicture(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // A click chooses a cell: the edit field keeps the keyboard.
    setFocusPolicy(Qt::NoFocus);
}

void GridPicture::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    // Opaque painting: before its grid is set up the box shows what the
    // canvas starts from, not whatever the window's buffer held.
    if (!canvas_) {
        p.fillRect(e->rect(), Qt::white);
        return;
    }
    const auto target = isHeader ? GridCanvas::Target::Header : GridCanvas::Target::Surface;
    p.drawImage(e->rect(), canvas_->image(target), e->rect());
    // A dragged title shows on the window only, never in the image.
    if (!isHeader && !canvas_->ghost().isNull())
        p.drawImage(canvas_->ghostRect().topLeft(), canvas_->ghost());
}

void GridPicture::resizeEvent(QResizeEvent* e)
{
    if (canvas_)
        canvas_->resizeToWidgets();
    QWidget::resizeEvent(e);
}

} // namespace grid
