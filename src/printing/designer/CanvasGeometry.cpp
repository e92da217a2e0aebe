/*
 * Converts canvas units to millimetres and computes drag limits, selections and block edges from
 * plain rectangles. Only moveBlockEdge changes the layout it is given; the other functions just
 * return a result. Item rectangles may run backwards, with the bottom above the top, so they are
 * normalized before being united or intersected.
 */
#include "printing/designer/CanvasGeometry.h"

#include "printing/designer/DesignerState.h"
#include "printing/designer/ScriptBlocks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace printing::designer {

namespace {

constexpr double kTwipsPerUnit = 15;

double millimetres(int units) { return units * kTwipsPerUnit / kTwipsPerMillimetre; }

} // namespace

// Cuts the fraction where positionMillimetres rounds: 10 units are 150 twips, about 2.6 mm, shown
// as 2 for a size and 3 for a position.
int sizeMillimetres(int units) { return int(std::trunc(millimetres(units))); }

int positionMillimetres(int units) { return int(std::lround(millimetres(units))); }

int unitsOfMillimetres(double mm) { return int(std::lround(mm * kTwipsPerMillimetre / kTwipsPerUnit)); }

QString positionText(QPoint topLeft)
{
    return QString::number(positionMillimetres(topLeft.x())) + QStringLiteral(" : ")
        + QString::number(positionMillimetres(topLeft.y())) + QStringLiteral(" mm");
}

QString sizeText(QSize size)
{
    return QString::number(sizeMillimetres(size.width())) + QStringLiteral("×")
        + QString::number(sizeMillimetres(size.height())) + QStringLiteral(" mm");
}

QRect CalcRectMax(const QRect& canvas, QPoint pointer, const QRect& selectionBox)
{
    // With a canvas from 0 to 99, a box from 20 to 39 and the pointer at 25, the pointer may go
    // from 5 to 85; at 85 the right side of the box is at 99.
    return QRect(QPoint(canvas.left() + pointer.x() - selectionBox.left(), canvas.top() + pointer.y() - selectionBox.top()),
                 QPoint(canvas.right() - (selectionBox.right() - pointer.x()),
                        canvas.bottom() - (selectionBox.bottom() - pointer.y())));
}

QRect selectionFrameBounds(const QRect& canvas) { return canvas; }

QRect boundingBox(const Layout& layout, const QList<int>& items)
{
    QRect box;
    // Numbers outside the layout are skipped; if none is left, the result is a null rectangle.
    for (const int i : items)
        if (i >= 0 && i < layout.items.size())
            box = box.isNull() ? layout.items[i].rect.normalized() : box.united(layout.items[i].rect.normalized());
    return box;
}

QList<int> itemsMeeting(const Layout& layout, const QRect& frame)
{
    QList<int> out;
    const QRect f = frame.normalized();
    for (qsizetype i = 0; i < layout.items.size(); ++i)
        if (layout.items[i].rect.normalized().intersects(f))
            out << int(i);
    return out;
}

int moveBlockEdge(Layout& layout, int block, int delta)
{
    if (block < 0 || block >= layout.blocks.size())
        return 0;
    stackBlocks(layout);
    LayoutBlock& b = layout.blocks[block];
    // A block 10 units high moved by -20 is limited to -9, which leaves it 1 unit.
    delta = std::max(delta, 1 - b.height);
    if (delta == 0)
        return 0;
    // Read after the blocks are stacked and before the height changes, because the items still lie
    // relative to the old edge.
    const int edge = b.bottom();
    b.height += delta;
    for (LayoutItem& item : layout.items) {
        QRect& r = item.rect;
        // The smaller of the two ends is the real top, even for a rectangle that runs backwards.
        if (std::min(r.top(), r.bottom()) >= edge) {
            r.translate(0, delta);
        } else if (item.kind == kItemLine && r.bottom() == edge) {
            // A line reaching down to the edge keeps reaching it.
            r.setBottom(edge + delta);
        }
    }
    stackBlocks(layout);
    // May differ from the move asked for, so a caller following the pointer should rely on this
    // value.
    return delta;
}

int blockEdgeAt(const Layout& layout, int y, int tolerance)
{
    int best = -1;
    // Starting one above the tolerance accepts a distance equal to it. Of two edges equally near,
    // the earlier block is kept.
    int bestDistance = tolerance + 1;
    for (qsizetype i = 0; i < layout.blocks.size(); ++i) {
        const int d = std::abs(layout.blocks[i].bottom() - y);
        if (d < bestDistance) {
            best = int(i);
            bestDistance = d;
        }
    }
    return best;
}

} // namespace printing::designer
