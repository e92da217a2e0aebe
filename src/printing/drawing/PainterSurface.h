#pragma once

#include "printing/drawing/DrawSurface.h"

#include <QFontMetricsF>
#include <QPainter>

#include <optional>

namespace printing {

// Draws on an active QPainter (a printer page, an image).
class PainterSurface : public DrawSurface {
public:
    explicit PainterSurface(QPainter& painter) : painter_(painter) {}
    int resolution() const override;
    void setClip(const QRectF& area) override;
    void fill(const QRectF& area, const QColor& colour) override;
    void drawRect(const QRectF& rect, qreal radius, const QPen& pen, const QBrush& brush) override;
    void drawLine(const QLineF& line, const QPen& pen) override;
    void drawImage(const QRectF& target, const QImage& image) override;
    void setFont(const QFont& font) override;
    qreal textWidth(const QString& text) const override;
    qreal lineHeight() const override;
    void drawText(const QRectF& box, Qt::Alignment alignment, const QString& text, const QColor& colour,
                  bool clip) override;

private:
    QPainter& painter_;
    std::optional<QFontMetricsF> metrics_;
    QColor textColour_;
};

} // namespace printing
