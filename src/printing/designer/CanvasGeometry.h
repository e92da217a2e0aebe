#pragma once

#include "printing/layouts/Layout.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

// The canvas's arithmetic, without a widget: millimetres, the pointer's
// bounds during a drag, frame selection and block edges.
namespace printing::designer {

// Canvas units are screen pixels: a size shows its whole millimetres, a
// position the nearest.
int sizeMillimetres(int units);
int positionMillimetres(int units);
// The canvas units nearest to `mm` millimetres (the ruler's marks).
int unitsOfMillimetres(double mm);
// "x : y mm" and "w×h mm".
QString positionText(QPoint topLeft);
QString sizeText(QSize size);

// Where the pointer may travel: the whole canvas for a frame selection;
// for a move of the selection bounded by `selectionBox`, the canvas shrunk
// by the pointer's distance to each edge of the box, so that no item
// leaves the canvas.
QRect CalcRectMax(const QRect& canvas, QPoint pointer, const QRect& selectionBox);
QRect selectionFrameBounds(const QRect& canvas);

// The bounding box of the items numbered.
QRect boundingBox(const Layout& layout, const QList<int>& items);

// The items a selection frame meets, in item order.
QList<int> itemsMeeting(const Layout& layout, const QRect& frame);

// The lower edge of block `block` moved by `delta` (the block keeps at
// least one unit): items below the old edge and the following edges move
// with it, lines with an end on the edge stretch to it. The move applied.
int moveBlockEdge(Layout& layout, int block, int delta);

// The block whose lower edge lies within `tolerance` units of `y`; -1
// when none.
inline constexpr int kEdgeGrip = 3;
int blockEdgeAt(const Layout& layout, int y, int tolerance = kEdgeGrip);

} // namespace printing::designer
