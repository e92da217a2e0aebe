#include "grid/view/GridPicture.h"

#include "grid/view/ImageCanvas.h"

#include <QPaintEvent>
#include <QPainter>

namespace grid {

GridPicture::GridPicture(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

void GridPicture::paintEvent(QPaintEvent* e)
{
    if (!canvas_)
        return;
    QPainter p(this);
    const auto target = isHeader ? GridCanvas::Target::Header : GridCanvas::Target::Surface;
    p.drawImage(e->rect(), canvas_->image(target), e->rect());
}

void GridPicture::resizeEvent(QResizeEvent* e)
{
    if (canvas_)
        canvas_->resizeToWidgets();
    QWidget::resizeEvent(e);
}

} // namespace grid
