#pragma once

#include "printing/drawing/DrawSurface.h"
#include "printing/drawing/FaceMetrics.h"

#include <QHash>
#include <QPainter>

#include <memory>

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
    bool tallerThan(const QRectF& box) const;
    void drawShaped(const QRectF& box, Qt::Alignment alignment, const QString& text, bool clip);
    // The clip asked for is set on the painter only when a drawing reaches
    // out of it.
    void keepInside(const QRectF& extent);
    bool drawCutFrame(const QRectF& rect, const QPen& pen, const QBrush& brush);

    QPainter& painter_;
    QHash<QString, std::shared_ptr<FaceMetrics>> faces_;
    std::shared_ptr<FaceMetrics> face_;
    QColor textColour_;
    QRectF clip_;
    bool clipSet_ = false;
};

} // namespace printing
