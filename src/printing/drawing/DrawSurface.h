#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPen>
#include <QRectF>
#include <QString>

// What the block drawing needs of a page, in device units: a printer page
// through QPainter, or a recording in tests.
namespace printing {

class DrawSurface {
public:
    virtual ~DrawSurface() = default;
    // Vertical resolution, for font heights.
    virtual int resolution() const = 0;
    // Later drawing stays inside `area`; an empty rectangle lifts the clip.
    virtual void setClip(const QRectF& area) = 0;
    virtual void fill(const QRectF& area, const QColor& colour) = 0;
    // A frame; `radius` 0 for square corners; Qt::NoBrush for no fill.
    virtual void drawRect(const QRectF& rect, qreal radius, const QPen& pen, const QBrush& brush) = 0;
    virtual void drawLine(const QLineF& line, const QPen& pen) = 0;
    virtual void drawImage(const QRectF& target, const QImage& image) = 0;
    virtual void setFont(const QFont& font) = 0;
    // In the current font.
    virtual qreal textWidth(const QString& text) const = 0;
    virtual qreal lineHeight() const = 0;
    // One line of text at the top of `box`, aligned left, centred or right
    // (Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight); `clip` keeps it
    // inside the box.
    virtual void drawText(const QRectF& box, Qt::Alignment alignment, const QString& text, const QColor& colour,
                          bool clip) = 0;
};

} // namespace printing
