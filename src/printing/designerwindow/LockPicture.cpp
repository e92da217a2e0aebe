/*
 * Paints the lock button's icon in code on a transparent square, gold when shut and green when
 * open.
 */
#include "printing/designerwindow/LockPicture.h"

#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kSize = 16;

QPixmap padlock(bool shut)
{
    QPixmap picture(kSize, kSize);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The shackle: down into the body when shut, lifted and swung aside
    // when open.
    p.setPen(QPen(Qt::darkGray, 2));
    p.setBrush(Qt::NoBrush);
    const QRectF shackle = shut ? QRectF(4, 1, 8, 10) : QRectF(7, -1, 8, 10);
    // Angles count in sixteenths of a degree, so this is the upper half of the ellipse, from its
    // right end to its left.
    p.drawArc(shackle, 0, 180 * 16);
    p.drawLine(QPointF(shackle.right(), shackle.center().y()), QPointF(shackle.right(), 8));
    if (shut)
        p.drawLine(QPointF(shackle.left(), shackle.center().y()), QPointF(shackle.left(), 8));
    p.setPen(Qt::NoPen);
    p.setBrush(shut ? QColor(200, 150, 0) : QColor(120, 170, 60));
    // Painted last to cover the legs' ends, which stop at 8, just below the body's top at 7.
    p.drawRoundedRect(QRectF(2, 7, 12, 8), 1.5, 1.5);
    return picture;
}

} // namespace

QIcon lockPicture(bool locked) { return QIcon(padlock(locked)); }
