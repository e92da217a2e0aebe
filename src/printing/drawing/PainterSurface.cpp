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

void PainterSurface::drawText(const QRectF& box, Qt::Alignment alignment, const QString& text, const QColor& colour,
                              bool clip)
{
    if (textColour_ != colour || painter_.pen().color() != colour) {
        painter_.setPen(colour);
        textColour_ = colour;
    }
    const int flags = int(alignment) | Qt::AlignTop | Qt::TextSingleLine | (clip ? 0 : Qt::TextDontClip);
    painter_.drawText(box, flags, text);
}

} // namespace printing
