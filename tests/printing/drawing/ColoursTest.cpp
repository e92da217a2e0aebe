/*
 * Checks the sixteen standard colours and their reduction for black and white printing, first as
 * plain functions and then through BlockPainter. Colours are integers with red in the low byte and
 * blue in the high one, and -1 stands for no colour. The reduction takes a fill and a line colour
 * together, because the ink chosen depends on the fill behind it.
 */
#include "DrawingFixture.h"
#include "printing/drawing/ColourReduction.h"

#include <gtest/gtest.h>

using namespace drawingtest;

namespace {

constexpr qint32 kBlack = 0;
constexpr qint32 kWhite = 0xFFFFFF;

} // namespace

TEST(ColoursTest, StandardColoursAreTheSixteenOfThePlatform)
{
    EXPECT_EQ(qbColour(0), 0);
    // Blue sits in the third byte, hence 128 * 65536, while the red of colour 4 is simply 128.
    EXPECT_EQ(qbColour(1), 128 * 65536);        // blue
    EXPECT_EQ(qbColour(4), 128);                // red
    EXPECT_EQ(qbColour(7), 0xC0C0C0);
    EXPECT_EQ(qbColour(12), 255);
    EXPECT_EQ(qbColour(14), 0x00FFFF);          // light yellow
    EXPECT_EQ(qbColour(15), kWhite);
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(nearestStandardColour(qbColour(c)), c);
    // A red of 240 is 15 away from the 255 of colour 12 but 112 away from the 128 of colour 4, so
    // 12 is the nearest.
    EXPECT_EQ(nearestStandardColour(0x0000F0), 12);
}

TEST(ColoursTest, ReductionToBlackAndWhite)
{
    struct Case {
        ItemColours in;
        // True for an item that shows a value as text, false for a frame or a line. It matters on
        // a dark fill: the ink of a text must turn white to stay readable, while a line turns
        // black like the fill.
        bool dataItem;
        ItemColours out;
    };
    // The light grey that replaces light fills, 0xC0C0C0, which the drawing test below meets as
    // QColor(192, 192, 192).
    const qint32 grey = qbColour(7);
    const Case cases[] = {
        // A dark fill turns black; a text on it white, a line black.
        {{qbColour(1), kBlack}, true, {kBlack, kWhite}},
        {{qbColour(1), qbColour(12)}, false, {kBlack, kBlack}},
        {{qbColour(8), qbColour(14)}, true, {kBlack, kWhite}},
        // A light fill turns grey; dark inks black, light ones white.
        {{qbColour(14), qbColour(4)}, true, {grey, kBlack}},
        {{qbColour(14), qbColour(12)}, true, {grey, kBlack}},
        {{qbColour(14), qbColour(11)}, true, {grey, kWhite}},
        {{qbColour(7), qbColour(9)}, false, {grey, kBlack}},
        // No fill or a white one: every ink but white or none black.
        {{-1, qbColour(12)}, true, {-1, kBlack}},
        {{kWhite, qbColour(14)}, false, {kWhite, kBlack}},
        {{-1, kWhite}, true, {-1, kWhite}},
        {{-1, -1}, false, {-1, -1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reduceColours(c.in, c.dataItem), c.out) << c.in.fill << " " << c.in.line;
}

TEST(ColoursTest, InBlackAndWhiteTheBlockIsDrawnWithTheReducedColours)
{
    Layout layout;
    layout.blocks << block(QStringLiteral("Corps"), 100);
    // No line colour is set on this item, so its white text in black and white comes from the
    // reduction of the dark fill alone.
    LayoutItem dark = item(kItemFormula, edges(0, 0, 100, 20));
    dark.fill = qbColour(1);
    LayoutItem light = item(kItemFormula, edges(0, 30, 100, 50));
    light.fill = qbColour(14);
    light.lineColour = qbColour(12);
    LayoutItem box = item(kItemFrame, edges(0, 60, 100, 90));
    // A dark fill with a light line: in black and white both turn black, because a frame does not
    // get the white ink that a text would.
    box.fill = qbColour(2);
    box.lineColour = qbColour(14);
    layout.items << dark << light << box;
    BlockToDraw b;
    b.layout = &layout;
    b.items = {0, 1, 2};
    b.positions = QStringLiteral("III");
    b.width = 768;
    // Two values for three items: the frame is last and shows none.
    b.values = {QStringLiteral("A"), QStringLiteral("B")};

    // The same layout is drawn both ways, which shows that the reduction happens while painting
    // and leaves the stored colours alone.
    for (bool mono : {false, true}) {
        DrawingOptions o;
        o.blackAndWhite = mono;
        RecordingSurface s;
        BlockPainter(o).draw(s, b);
        const QList<Drawn> fills = s.of(Drawn::Fill);
        const QList<Drawn> texts = s.of(Drawn::Text);
        // Only the two formula items record a fill of their own. The frame's fill arrives as the
        // brush of its rectangle, so it is checked under Rect.
        ASSERT_EQ(fills.size(), 2);
        ASSERT_EQ(texts.size(), 2);
        if (mono) {
            EXPECT_EQ(fills[0].colour, QColor(Qt::black));
            EXPECT_EQ(texts[0].colour, QColor(Qt::white));
            EXPECT_EQ(fills[1].colour, QColor(192, 192, 192));
            EXPECT_EQ(texts[1].colour, QColor(Qt::black));
            EXPECT_EQ(s.of(Drawn::Rect)[0].brush.color(), QColor(Qt::black));
            EXPECT_EQ(s.of(Drawn::Rect)[0].pen.color(), QColor(Qt::black));
        } else {
            EXPECT_EQ(fills[0].colour, QColor(0, 0, 128));
            EXPECT_EQ(texts[1].colour, QColor(255, 0, 0));
            EXPECT_EQ(s.of(Drawn::Rect)[0].pen.color(), QColor(255, 255, 0));
        }
    }
}
