#include "printing/drawing/PainterSurface.h"

#include <QPaintDevice>

namespace printing {

int PainterSurface::resolution() const { return painter_.device()->logicalDpiY(); }

void PainterSurface::setClip(const QRectF& area)
{
    if (area.isEmpty())
        painter_.setClipping(false);
    else
        painter_.setClipRect(area);
}

void PainterSurface::fill(const QRectF& area, const QColor& colour) { painter_.fillRect(area, colour); }

void PainterSurface::drawRect(const QRectF& rect, qreal radius, const QPen& pen, const QBrush& brush)
{
    painter_.setPen(pen);
    painter_.setBrush(brush);
    if (radius > 0)
        painter_.drawRoundedRect(rect, radius, radius);
    else
        painter_.drawRect(rect);
}

void PainterSurface::drawLine(const QLineF& line, const QPen& pen)
{
    painter_.setPen(pen);
    painter_.drawLine(line);
}

void PainterSurface::drawImage(const QRectF& target, const QImage& image) { painter_.drawImage(target, image); }

void PainterSurface::setFont(const QFont& font)
{
    if (metrics_ && painter_.font() == font)
        return;
    painter_.setFont(font);
    metrics_.emplace(font, painter_.device());
}

qreal PainterSurface::textWidth(const QString& text) const
{
    return metrics_ ? metrics_->horizontalAdvance(text) : 0;
}

qreal PainterSurface::lineHeight() const { return metrics_ ? metrics_->height() : 0; }

// Drawn at a point: laying the text out in a rectangle, and clipping to
// it, cost much more on a printer page; the clip is set only when the text
// overflows the box.
void PainterSurface::drawText(const QRectF& box, Qt::Alignment alignment, const QString& text, const QColor& colour,
                              bool clip)
{
    if (text.isEmpty() || !metrics_)
        return;
    if (textColour_ != colour || painter_.pen().color() != colour || painter_.pen().style() != Qt::SolidLine) {
        painter_.setPen(colour);
        textColour_ = colour;
    }
    const bool surelyNarrow = text.size() * metrics_->maxWidth() <= box.width();
    const bool left = alignment == Qt::AlignLeft;
    const qreal width = left && surelyNarrow ? 0 : metrics_->horizontalAdvance(text);
    qreal x = box.left();
    if (alignment == Qt::AlignRight)
        x = box.right() - width;
    else if (alignment == Qt::AlignHCenter)
        x = box.left() + (box.width() - width) / 2;
    const bool overflows = clip && (width > box.width() || metrics_->height() > box.height() + 0.5);
    if (overflows) {
        painter_.save();
        painter_.setClipRect(box, Qt::IntersectClip);
    }
    painter_.drawText(QPointF(x, box.top() + metrics_->ascent()), text);
    if (overflows)
        painter_.restore();
}

} // namespace printing
