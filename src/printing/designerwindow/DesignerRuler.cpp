/*
 * Paints a horizontal ruler with millimetre ticks, numbered in centimetres, and a red line at the
 * guide. The origin is where zero lies in the widget, and the guide is measured from it; changing
 * either repaints only if the value differs.
 */
#include "printing/designerwindow/DesignerRuler.h"

#include "printing/designer/CanvasGeometry.h"

#include <QPainter>

namespace {

constexpr int kHeight = 20;

} // namespace

DesignerRuler::DesignerRuler(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Règle"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    setFixedHeight(kHeight);
}

QSize DesignerRuler::sizeHint() const { return {400, kHeight}; }

void DesignerRuler::setOrigin(int x)
{
    if (x == origin_)
        return;
    origin_ = x;
    update();
}

void DesignerRuler::setGuide(int x)
{
    if (x == guide_)
        return;
    guide_ = x;
    update();
}

void DesignerRuler::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QFont f = font();
    f.setPixelSize(9);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawLine(0, height() - 1, width(), height() - 1);
    // Each tick is computed from the origin, so rounding doesn't build up. The loop ends past the
    // right edge; ticks left of the widget, as with a negative origin, are skipped.
    for (int mm = 0;; ++mm) {
        const int x = origin_ + printing::designer::unitsOfMillimetres(mm);
        if (x > width())
            break;
        if (x < 0)
            continue;
        // 20 mm gets a tick of 10 and the number 2, 25 mm a tick of 6, 27 mm one of 3.
        const int tick = mm % 10 == 0 ? 10 : mm % 5 == 0 ? 6 : 3;
        p.drawLine(x, height() - 1 - tick, x, height() - 1);
        if (mm % 10 == 0 && mm > 0)
            p.drawText(x + 2, 9, QString::number(mm / 10));
    }
    // A negative guide means none is drawn.
    if (guide_ >= 0) {
        p.setPen(Qt::red);
        p.drawLine(origin_ + guide_, 0, origin_ + guide_, height());
    }
}
