/*
 * Checks the arithmetic behind the design canvas: conversion between units and millimetres, the
 * limits of a move, selection by a frame, and the dragging of block edges. threeBlocks supplies
 * the layout for the selection and edge tests, with an item ending exactly on an edge and another
 * below it. Rectangles are built from two corner points, which Qt includes, so right() and
 * bottom() return the second point unchanged.
 */
#include "printing/designer/CanvasGeometry.h"
#include "printing/designer/ScriptBlocks.h"

#include <gtest/gtest.h>

using namespace printing;
using namespace printing::designer;

namespace {

LayoutItem itemAt(int kind, QRect rect)
{
    LayoutItem i;
    i.kind = kind;
    i.rect = rect;
    return i;
}

// Haut 0-40 with a text and a line down to its edge, Corps 40-100 with a
// text, Pied 100-130.
Layout threeBlocks()
{
    Layout l;
    // Every block starts 40 high; after two heights are changed, stackBlocks has to run so that
    // the tops follow, which gives the edges 40, 100 and 130.
    setFreshBlocks(l, {"Haut", "Corps", "Pied"}, 40);
    l.blocks[1].height = 60;
    l.blocks[2].height = 30;
    stackBlocks(l);
    l.items = {itemAt(kItemText, QRect(QPoint(10, 5), QPoint(100, 20))),
               itemAt(kItemLine, QRect(QPoint(200, 10), QPoint(200, 40))),
               itemAt(kItemText, QRect(QPoint(10, 50), QPoint(100, 60)))};
    return l;
}

QStringList edges(const Layout& l)
{
    QStringList out;
    for (const LayoutBlock& b : l.blocks)
        out << QString::number(b.bottom());
    return out;
}

} // namespace

TEST(CanvasGeometryTest, MillimetresTakeTheWholePartForSizesAndTheNearestForPositions)
{
    struct Case {
        int units;
        int size;
        int position;
    };
    // At 3.78 units to the millimetre, 377 units are 99.7 mm: 99 as a size, 100 as a position.
    // Likewise 2 units are 0.53 mm, giving 0 and 1.
    for (const Case c : {Case{378, 100, 100}, Case{377, 99, 100}, Case{0, 0, 0}, Case{2, 0, 1}})
        EXPECT_EQ(std::make_pair(sizeMillimetres(c.units), positionMillimetres(c.units)),
                  std::make_pair(c.size, c.position))
            << c.units;
    EXPECT_EQ(positionText(QPoint(38, 76)), "10 : 20 mm");
    EXPECT_EQ(sizeText(QSize(378, 189)), "100×50 mm");
    // The ruler's marks go back the other way.
    EXPECT_EQ(unitsOfMillimetres(100), 378);
    EXPECT_EQ(unitsOfMillimetres(1), 4);
}

TEST(CanvasGeometryTest, AMoveKeepsTheWholeSelectionOnTheCanvas)
{
    const QRect canvas(QPoint(0, 0), QPoint(749, 999));
    const QRect box(QPoint(100, 50), QPoint(199, 99));
    // The result bounds the pointer, not the box. The pointer is 50 right of and 10 below the
    // box's upper left corner, hence (50,10); it is 49 and 39 short of the lower right one, hence
    // 749-49=700 and 999-39=960.
    const QRect allowed = CalcRectMax(canvas, QPoint(150, 60), box);
    EXPECT_EQ(allowed, QRect(QPoint(50, 10), QPoint(700, 960)));
    // The pointer at either corner of what is allowed takes the box to the canvas's edge.
    EXPECT_EQ(box.translated(allowed.topLeft() - QPoint(150, 60)).topLeft(), canvas.topLeft());
    EXPECT_EQ(box.translated(allowed.bottomRight() - QPoint(150, 60)).bottomRight(), canvas.bottomRight());
    EXPECT_EQ(selectionFrameBounds(canvas), canvas);
}

TEST(CanvasGeometryTest, AFrameSelectsEveryItemItMeets)
{
    const Layout l = threeBlocks();
    EXPECT_EQ(itemsMeeting(l, QRect(QPoint(90, 15), QPoint(95, 55))), QList<int>({0, 2}));
    // This frame was drawn upwards, from y 30 to 25, and still has to select the line, which
    // itself has no width.
    EXPECT_EQ(itemsMeeting(l, QRect(QPoint(150, 30), QPoint(250, 25))), QList<int>({1}));
    EXPECT_EQ(itemsMeeting(l, QRect(QPoint(300, 0), QPoint(400, 100))), QList<int>());
    EXPECT_EQ(boundingBox(l, {0, 2}), QRect(QPoint(10, 5), QPoint(100, 60)));
}

TEST(CanvasGeometryTest, ABlockEdgeMovesWhatLiesBelowItAndTheFollowingEdges)
{
    struct Case {
        const char* what;
        int block;
        int delta;
        int applied;
        QStringList edges;
        int lineBottom;
        int lowerTextTop;
    };
    // The line ends on the edge at 40, so its bottom follows Haut while its top stays at 10. A
    // shrink of 100 is cut to 39 to leave Haut one unit high, and that amount also shifts what
    // lies below: 50 becomes 11, and the edges 100 and 130 become 61 and 91. Moving the edge of
    // Corps leaves the text at 50 alone, since it lies above that edge.
    const Case cases[] = {
        {"Haut grows", 0, 15, 15, {"55", "115", "145"}, 55, 65},
        {"Haut shrinks past its own text", 0, -30, -30, {"10", "70", "100"}, 10, 20},
        {"a block keeps one unit", 0, -100, -39, {"1", "61", "91"}, 1, 11},
        {"Corps moves nothing above it", 1, -20, -20, {"40", "80", "110"}, 40, 50},
    };
    for (const Case& c : cases) {
        // moveBlockEdge changes the layout in place, so each case needs a new one.
        Layout l = threeBlocks();
        EXPECT_EQ(moveBlockEdge(l, c.block, c.delta), c.applied) << c.what;
        EXPECT_EQ(edges(l), c.edges) << c.what;
        EXPECT_EQ(l.items[1].rect.bottom(), c.lineBottom) << c.what;
        EXPECT_EQ(l.items[1].rect.top(), 10) << c.what;
        EXPECT_EQ(l.items[2].rect.top(), c.lowerTextTop) << c.what;
        EXPECT_EQ(l.items[0].rect.top(), 5) << c.what;
    }
}

TEST(CanvasGeometryTest, ABlockEdgeIsGrippedWithinThreeUnits)
{
    const Layout l = threeBlocks();
    // The edge at 40 is still gripped from 43 but not from 44, where -1 means that no edge is
    // near.
    EXPECT_EQ(blockEdgeAt(l, 40), 0);
    EXPECT_EQ(blockEdgeAt(l, 43), 0);
    EXPECT_EQ(blockEdgeAt(l, 44), -1);
    EXPECT_EQ(blockEdgeAt(l, 98), 1);
    EXPECT_EQ(blockEdgeAt(l, 131), 2);
}
