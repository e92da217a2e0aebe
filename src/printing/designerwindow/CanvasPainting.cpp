/*
 * Paints a layout on screen through the print engine's block painter, and marks selected items
 * with a blue outline. The painter works block by block, so the items are first gathered into a
 * single temporary block tall enough for all of them.
 */
#include "printing/designerwindow/CanvasPainting.h"

#include "printing/drawing/PainterSurface.h"
#include "printing/engine/PrintEngine.h"

#include <QLineF>
#include <QPainter>

#include <algorithm>

using namespace printing;

namespace designer_canvas {

void ItemPainter::draw(QPainter& painter, const Layout& layout, int width)
{
    if (layout.items.isEmpty())
        return;
    // One band over the whole canvas holds every item, each drawn whole.
    Layout band;
    LayoutBlock all;
    for (const LayoutBlock& b : layout.blocks)
        all.height = std::max(all.height, b.bottom());
    // QRect::bottom() is the last row inside, hence the + 1: an item whose last row is 249 needs a
    // height of 250. Normalizing covers rectangles stored upside down.
    for (const LayoutItem& i : layout.items)
        all.height = std::max(all.height, i.rect.normalized().bottom() + 1);
    band.blocks = {all};
    band.items = layout.items;
    BlockToDraw b;
    b.layout = &band;
    b.block = 0;
    b.width = width;
    b.positions = QString(layout.items.size(), QLatin1Char('I'));
    // values grows just for items that carry a value, so its indexes differ from those of items:
    // if items 0 and 2 of three carry one, values has two entries.
    for (int n = 0; n < layout.items.size(); ++n) {
        const LayoutItem& item = layout.items[n];
        b.items << n;
        if (carriesValue(item))
            b.values << (item.kind == kItemFormula && item.text.isEmpty() ? item.expression : item.text);
    }
    PainterSurface surface(painter);
    blocks_.draw(surface, b);
}

void drawSelectionMark(QPainter& painter, const LayoutItem& item, QPoint origin)
{
    painter.save();
    painter.translate(origin);
    painter.setPen(QPen(Qt::blue, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    if (item.kind == kItemLine) {
        QLineF line(item.rect.topLeft(), item.rect.bottomRight());
        const qreal length = line.length();
        // A line of length 10 loses 2 at each end and keeps 6. At 4 or less the ends would meet or
        // cross, so it stays whole.
        if (length > 4) {
            const QPointF inward = (line.p2() - line.p1()) * (2 / length);
            line = QLineF(line.p1() + inward, line.p2() - inward);
        }
        painter.setPen(QPen(Qt::blue, 1));
        painter.drawLine(line);
    } else {
        painter.drawRect(item.rect.normalized().adjusted(-1, -1, 1, 1));
    }
    painter.restore();
}

} // namespace designer_canvas
