#include "DrawingFixture.h"

#include <gtest/gtest.h>

using namespace drawingtest;

namespace {

// The rounded corners are a flag in valueFlags, which this helper overwrites as a whole.
LayoutItem frame(QRect rect, int width = 1, bool rounded = false)
{
    LayoutItem f = item(kItemFrame, rect);
    f.lineWidth = width;
    f.valueFlags = rounded ? kRoundedCorners : 0;
    return f;
}

// Draws one block holding `f` on a recording surface.
Drawn drawnFrame(const LayoutItem& f, QChar position = QLatin1Char('I'))
{
    Layout layout;
    layout.blocks << block(QStringLiteral("Corps"), 400);
    layout.items << f;
    BlockToDraw b;
    b.layout = &layout;
    b.items = {0};
    b.positions = position;
    b.width = 768;
    RecordingSurface s;
    BlockPainter().draw(s, b);
    // If no rectangle was recorded, value(0) gives a default Drawn, so the caller's comparison
    // fails instead of the index going out of range.
    return s.of(Drawn::Rect).value(0);
}

} // namespace

TEST(FramesTest, AFrameCutByABlockBoundaryRunsTenUnitsPastItAtThatSideOnly)
{
    DrawingTest t;
    t.layout.blocks << block(QStringLiteral("Haut"), 100) << block(QStringLiteral("Bas"), 100);
    // The blocks meet at 100. The first frame runs from 50 to 150 and belongs to both; the second
    // ends at 90 and belongs to the upper one only. That makes the three rectangles expected
    // below.
    t.layout.items << frame(edges(20, 50, 300, 150)) << frame(edges(20, 10, 300, 90));
    t.print({QStringLiteral("Haut"), QStringLiteral("Bas")});

    const QList<Drawn> rects = t.page().of(Drawn::Rect);
    ASSERT_EQ(rects.size(), 3);
    // In the upper block the cut is at the bottom.
    EXPECT_EQ(rects[0].rect, QRectF(QPointF(20, 50), QPointF(300, 160)));
    EXPECT_EQ(rects[1].rect, QRectF(QPointF(20, 10), QPointF(300, 90)));
    // In the lower block (printed at line 100) the cut is at the top.
    EXPECT_EQ(rects[2].rect, QRectF(QPointF(20, 40), QPointF(300, 150)));
    // Each block clips to its own band, so the extensions do not show.
    const QList<Drawn> clips = t.page().of(Drawn::Clip);
    // Clips come in pairs, one that sets the band and an empty one that lifts it, so index 2 is
    // the band of the second block.
    EXPECT_EQ(clips[0].rect, QRectF(0, 0, 960, 100));
    EXPECT_EQ(clips[2].rect, QRectF(0, 100, 960, 100));
}

TEST(FramesTest, AFrameAcrossABlockRunsPastBothBoundaries)
{
    // Ten units are added at both ends: the top goes from 0 to -10 and the bottom from 400 to 410,
    // while the sides stay put.
    EXPECT_EQ(drawnFrame(frame(edges(0, 0, 100, 400)), QLatin1Char('X')).rect, QRectF(QPointF(0, -10), QPointF(100, 410)));
}

TEST(FramesTest, AWidthTwoFrameMovesOneUnitInwardsAtLeftAndTop)
{
    const Drawn d = drawnFrame(frame(edges(10, 20, 110, 70), 2));
    // Only the left and top edges move, from 10 to 11 and from 20 to 21; the right and bottom stay
    // at 110 and 70. The width of 3 below moves nothing.
    EXPECT_EQ(d.rect, QRectF(QPointF(11, 21), QPointF(110, 70)));
    EXPECT_EQ(d.pen.widthF(), 2);
    EXPECT_EQ(drawnFrame(frame(edges(10, 20, 110, 70), 3)).rect, QRectF(QPointF(10, 20), QPointF(110, 70)));
}

TEST(FramesTest, RoundedCornersTakeAQuarterOfTheSmallerSideAtMostTwenty)
{
    struct Case {
        QRect rect;
        bool rounded;
        qreal radius;
    };
    // With sides of 200 and 60 the radius is 60 / 4 = 15 whichever way the frame lies. A square of
    // 200 would give 50 and is held at 20.
    const Case cases[] = {
        {edges(0, 0, 200, 60), true, 15},
        {edges(0, 0, 60, 200), true, 15},
        {edges(0, 0, 200, 200), true, 20},
        {edges(0, 0, 200, 60), false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drawnFrame(frame(c.rect, 1, c.rounded)).radius, c.radius) << c.rect.width() << "x" << c.rect.height();
}

TEST(FramesTest, FillAndLineColoursMakeBrushAndPen)
{
    LayoutItem f = frame(edges(0, 0, 50, 50));
    f.fill = 255;               // red
    f.lineColour = 65280;       // green
    Drawn d = drawnFrame(f);
    EXPECT_EQ(d.brush.color(), QColor(255, 0, 0));
    EXPECT_EQ(d.pen.color(), QColor(0, 255, 0));
    EXPECT_EQ(d.pen.style(), Qt::SolidLine);
    // A negative fill means none, so the brush must be absent and not merely white.
    f.fill = -1;
    EXPECT_EQ(drawnFrame(f).brush.style(), Qt::NoBrush);
}

TEST(FramesLinesTest, ALineGoesFromTopLeftToBottomRightAndAWidthTwoOneHalfUnitInwards)
{
    Layout layout;
    layout.blocks << block(QStringLiteral("Corps"), 100);
    LayoutItem across = item(kItemLine, edges(10, 40, 210, 40));
    LayoutItem down = item(kItemLine, edges(30, 5, 30, 95));
    down.lineWidth = 2;
    // The half unit goes across the direction of the line: the horizontal one moves down from 40
    // to 40.5, the vertical one right from 30 to 30.5. The slope keeps its default width and its
    // exact ends.
    across.lineWidth = 2;
    LayoutItem slope = item(kItemLine, edges(0, 0, 50, 60));
    layout.items << across << down << slope;
    BlockToDraw b;
    b.layout = &layout;
    b.items = {0, 1, 2};
    b.positions = QStringLiteral("III");
    b.width = 768;
    RecordingSurface s;
    BlockPainter().draw(s, b);
    const QList<Drawn> lines = s.of(Drawn::Line);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].line, QLineF(10, 40.5, 210, 40.5));
    EXPECT_EQ(lines[1].line, QLineF(30.5, 5, 30.5, 95));
    EXPECT_EQ(lines[2].line, QLineF(0, 0, 50, 60));
}

TEST(FramesTest, DeviceUnitsScaleEveryPlace)
{
    Layout layout;
    layout.blocks << block(QStringLiteral("Corps"), 100);
    layout.items << frame(edges(10, 20, 110, 70), 2);
    BlockToDraw b;
    b.layout = &layout;
    b.items = {0};
    b.positions = QStringLiteral("I");
    b.width = 700;
    // The origin is in layout units and is added before scaling, so it is multiplied too.
    b.origin = QPoint(5, 300);
    DrawingOptions o;
    o.scaleX = o.scaleY = 6.25;       // a 600 dpi printer
    RecordingSurface s;
    BlockPainter(o).draw(s, b);
    // Left is 10 + 1 for the width of two + 5 for the origin = 16, and top is 20 + 1 + 300 = 321.
    // Right and bottom take the origin only, giving 115 and 370. The pen scales as well: 2 * 6.25
    // = 12.5.
    EXPECT_EQ(s.of(Drawn::Rect)[0].rect, QRectF(QPointF(16 * 6.25, 321 * 6.25), QPointF(115 * 6.25, 370 * 6.25)));
    EXPECT_EQ(s.of(Drawn::Rect)[0].pen.widthF(), 12.5);

    // The block refers to the layout by pointer, so this change is seen by the next drawing.
    layout.items[0].rect = edges(10, 0, 110, 100);
    b.positions = QStringLiteral("X");
    RecordingSurface cut;
    BlockPainter(o).draw(cut, b);
    ASSERT_EQ(cut.of(Drawn::Clip).size(), 2);
    // The clip is the block's own band in device units: 5 * 6.25 = 31.25, 300 * 6.25 = 1875, 700 *
    // 6.25 = 4375 and 100 * 6.25 = 625.
    EXPECT_EQ(cut.of(Drawn::Clip)[0].rect, QRectF(31.25, 1875, 4375, 625));
}

TEST(FramesTest, ABlockIsClippedOnlyWhenSomethingReachesOutOfIt)
{
    Layout layout;
    layout.blocks << block(QStringLiteral("Corps"), 100);
    layout.items << frame(edges(10, 10, 110, 70)) << text(QStringLiteral("Désignation"), edges(20, 20, 100, 36));
    BlockToDraw b;
    b.layout = &layout;
    b.items = {0, 1};
    b.positions = QStringLiteral("II");
    b.width = 768;
    RecordingSurface inside;
    BlockPainter().draw(inside, b);
    EXPECT_TRUE(inside.of(Drawn::Clip).isEmpty());

    // A text item running past the block's bottom.
    layout.items[1].rect = edges(20, 90, 100, 106);
    RecordingSurface out;
    BlockPainter().draw(out, b);
    // The two items and a pair of clips. The clip comes second, so it is set only when an item
    // needs it, and the empty one at the end lifts it again.
    ASSERT_EQ(out.drawn.size(), 4);
    EXPECT_EQ(out.drawn[1].kind, Drawn::Clip);
    EXPECT_EQ(out.drawn[1].rect, QRectF(0, 0, 768, 100));
    EXPECT_EQ(out.drawn[3].kind, Drawn::Clip);
    EXPECT_TRUE(out.drawn[3].rect.isEmpty());
}
