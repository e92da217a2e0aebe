/*
 * Shows a page picture and lets the user drag a frame over it with the left button. Press, move
 * and release share frame_ and drawing_: press sets the start corner, the others move the opposite
 * corner, each held inside the picture. Painting lays the frame over the image without changing
 * the image itself.
 */
#include "printing/preview/PagePicture.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

PagePicture::PagePicture(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PicVisu"));
    setFocusPolicy(Qt::NoFocus);
}

void PagePicture::setImage(const QImage& image)
{
    image_ = image;
    // One widget pixel is one image pixel, so mouse positions serve as picture positions without
    // conversion. A frame already drawn is kept; clearFrame removes it.
    setFixedSize(image_.size());
    update();
}

void PagePicture::clearFrame()
{
    frame_ = QRect();
    drawing_ = false;
    update();
}

QPoint PagePicture::inside(QPoint p) const
{
    // With a picture 800 wide, x 812 becomes 799 and -5 becomes 0. The inner max keeps the upper
    // bound at 0 for an empty picture, as std::clamp needs bounds in order.
    return {std::clamp(p.x(), 0, std::max(0, image_.width() - 1)), std::clamp(p.y(), 0, std::max(0, image_.height() - 1))};
}

void PagePicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, image_);
    if (!frame_.isNull()) {
        // Inverted, as the pointer's frame has always been.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(frame_.normalized());
    }
}

void PagePicture::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint at = inside(e->position().toPoint());
    // QRect corners are inclusive, so this frame starts as 1 by 1.
    frame_ = QRect(at, at);
    drawing_ = true;
    update();
}

void PagePicture::mouseMoveEvent(QMouseEvent* e)
{
    if (!drawing_)
        return;
    frame_.setBottomRight(inside(e->position().toPoint()));
    update();
}

void PagePicture::mouseReleaseEvent(QMouseEvent* e)
{
    // Releasing another button during the drag does not end it.
    if (!drawing_ || e->button() != Qt::LeftButton)
        return;
    frame_.setBottomRight(inside(e->position().toPoint()));
    drawing_ = false;
    // A click draws no frame.
    if (frame_.width() <= 1 && frame_.height() <= 1)
        frame_ = QRect();
    update();
}
