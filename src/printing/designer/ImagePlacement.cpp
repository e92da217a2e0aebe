/*
 * Makes image items and keeps them within the canvas when they are placed.
 */
#include "printing/designer/ImagePlacement.h"

#include <algorithm>

namespace printing::designer {

LayoutItem newImage(const QString& picture, QSize size, QPoint at, const QRect& canvas)
{
    LayoutItem item;
    item.kind = kItemImage;
    item.imageFile = picture;
    item.text.clear();
    item.rect = placedAt(QRect(QPoint(0, 0), size.expandedTo(QSize(1, 1))), at, canvas);
    return item;
}

QRect placedAt(const QRect& rect, QPoint at, const QRect& canvas)
{
    QRect r = rect;
    // With a canvas from 0 to 499 and a width of 100, x stops at 400. The outer max wins when the
    // picture is wider than the canvas.
    const int x = std::max(canvas.left(), std::min(at.x(), canvas.right() - r.width() + 1));
    const int y = std::max(canvas.top(), std::min(at.y(), canvas.bottom() - r.height() + 1));
    r.moveTopLeft(QPoint(x, y));
    return r;
}

} // namespace printing::designer
