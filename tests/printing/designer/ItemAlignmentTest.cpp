/*
 * Checks the alignment buttons of the designer: which item serves as reference, where the others
 * go, and when a button is refused. The expected order of calls is referenceItem first, then
 * alignItems with its result, which changes the layout in place and reports whether anything
 * moved. AlignContext supplies the canvas, the gap, the base line measure and, when set, the
 * script analysis that keeps object fields within their blocks.
 */
#include "printing/designer/ItemAlignment.h"

#include <gtest/gtest.h>

using namespace printing;
using namespace printing::designer;

namespace {

// The corners are kept as given, even with the second to the left of the first; the line test
// needs that to describe a line running leftwards.
LayoutItem box(QPoint a, QPoint b, int fontSize = 10)
{
    LayoutItem i;
    i.rect = QRect(a, b);
    i.fontSize = fontSize;
    return i;
}

// The reference (10,10)-(60,30) and two others, listed out of order.
Layout threeItems()
{
    Layout l;
    l.items = {box({100, 50}, {130, 60}, 20), box({40, 100}, {90, 140}), box({10, 10}, {60, 30})};
    return l;
}

AlignContext context()
{
    AlignContext c;
    c.canvas = QRect(0, 0, 400, 300);
    c.gap = 5;
    // Taking the font size as the depth of the base line keeps the expected positions free of real
    // font metrics.
    c.baseLine = [](const LayoutItem& i) { return i.fontSize; };
    return c;
}

} // namespace

TEST(ItemAlignmentTest, EachButtonPlacesTheOthersAgainstTheReference)
{
    struct Case {
        int button;
        QRect first, second, reference;
    };
    const QRect ref(QPoint(10, 10), QPoint(60, 30));
    // Vertical spacing starts 5 under the reference's bottom: 30+5=35 to 45, then 50 to 90.
    // Horizontal spacing gives 65 to 115, then 120 to 150. For centring, both points count, so the
    // box is 121×131 and starts at (400-121)/2=139 and (300-131)/2=84, rounded down: moves of 129
    // and 74. Aligning bottoms may go above the canvas, as the top of -10 shows.
    const Case cases[] = {
        {kAlignLeftEdges, QRect(QPoint(10, 50), QPoint(40, 60)), QRect(QPoint(10, 100), QPoint(60, 140)), ref},
        {kAlignRightEdges, QRect(QPoint(30, 50), QPoint(60, 60)), QRect(QPoint(10, 100), QPoint(60, 140)), ref},
        {kAlignTopEdges, QRect(QPoint(100, 10), QPoint(130, 20)), QRect(QPoint(40, 10), QPoint(90, 50)), ref},
        {kAlignBottomEdges, QRect(QPoint(100, 20), QPoint(130, 30)), QRect(QPoint(40, -10), QPoint(90, 30)), ref},
        // Base lines 10 and 20 units under the tops meet at 20.
        {kAlignBaseLine, QRect(QPoint(100, 0), QPoint(130, 10)), QRect(QPoint(40, 10), QPoint(90, 50)), ref},
        // Stacked by their tops with 5 units between.
        {kSpaceVertically, QRect(QPoint(100, 35), QPoint(130, 45)), QRect(QPoint(40, 50), QPoint(90, 90)), ref},
        // By their lefts: the second one first.
        {kSpaceHorizontally, QRect(QPoint(120, 50), QPoint(150, 60)), QRect(QPoint(65, 100), QPoint(115, 140)), ref},
        {kSameSize, QRect(QPoint(100, 50), QPoint(150, 70)), QRect(QPoint(40, 100), QPoint(90, 120)), ref},
        {kSameHeight, QRect(QPoint(100, 50), QPoint(130, 70)), QRect(QPoint(40, 100), QPoint(90, 120)), ref},
        {kSameWidth, QRect(QPoint(100, 50), QPoint(150, 60)), QRect(QPoint(40, 100), QPoint(90, 140)), ref},
        // The box (10,10)-(130,140) centred on 400×300: moved by (129, 74).
        {kCentreBoth, QRect(QPoint(229, 124), QPoint(259, 134)), QRect(QPoint(169, 174), QPoint(219, 214)),
         ref.translated(129, 74)},
        {kCentreVertically, QRect(QPoint(100, 124), QPoint(130, 134)), QRect(QPoint(40, 174), QPoint(90, 214)),
         ref.translated(0, 74)},
        {kCentreHorizontally, QRect(QPoint(229, 50), QPoint(259, 60)), QRect(QPoint(169, 100), QPoint(219, 140)),
         ref.translated(129, 0)},
    };
    for (const Case& c : cases) {
        Layout l = threeItems();
        const QList<int> selection{0, 1, 2};
        // True stands for a selection made by a frame, where the order of clicks means nothing.
        // Item 2 is chosen although it is listed last, being both the highest and the leftmost.
        const int reference = referenceItem(l, selection, true);
        ASSERT_EQ(reference, 2);
        EXPECT_TRUE(alignItems(l, selection, reference, c.button, context())) << c.button;
        EXPECT_EQ(l.items[0].rect, c.first) << c.button;
        EXPECT_EQ(l.items[1].rect, c.second) << c.button;
        EXPECT_EQ(l.items[2].rect, c.reference) << c.button;
    }
}

TEST(ItemAlignmentTest, TheReferenceIsTheFirstSelectedUnlessAFrameChose)
{
    const Layout l = threeItems();
    EXPECT_EQ(referenceItem(l, {1, 0, 2}, false), 1);
    EXPECT_EQ(referenceItem(l, {1, 0, 2}, true), 2);
    EXPECT_EQ(referenceItem(l, {}, true), -1);
    // Aligned on itself, nothing changes.
    Layout same = l;
    // The reference may occur in the selection, here even twice; it is never moved against itself,
    // so the result is false.
    EXPECT_FALSE(alignItems(same, {2, 2}, 2, kAlignLeftEdges, context()));
}

TEST(ItemAlignmentTest, EmptySelectionsAndSingleItemsAreRefusedWhereTheyMustBe)
{
    for (int button = 0; button < kAlignButtonCount; ++button) {
        EXPECT_EQ(alignRefusal(button, 0), "!#Sélectionnez d'abord les éléments à aligner.") << button;
        // Centring works against the canvas and so accepts a single item; the other buttons need a
        // second one to align. The test relies on the centring buttons being numbered last.
        EXPECT_EQ(alignRefusal(button, 1).isEmpty(), button >= kCentreBoth) << button;
        if (button <= kSameWidth) {
            EXPECT_EQ(alignRefusal(button, 1), "!#Sélectionnez au moins 2 éléments.");
        }
        EXPECT_TRUE(alignRefusal(button, 2).isEmpty()) << button;
    }
    EXPECT_EQ(alignTooltips().size(), kAlignButtonCount);
    EXPECT_EQ(alignTooltips()[4], "\"Alignement sur la ligne d'écriture");
}

TEST(ItemAlignmentTest, LinesKeepTheirDirectionAndObjectFieldsTheirBlocks)
{
    Layout l;
    l.blocks = {LayoutBlock{}, LayoutBlock{}};
    l.blocks[0].name = "Corps";
    l.blocks[0].height = 100;
    l.blocks[1].name = "Pied";
    l.blocks[1].top = 100;
    l.blocks[1].height = 100;
    // Runs from right to left, so the left of its rectangle is greater than its right. Normalising
    // it would turn the line's slope round.
    LayoutItem line = box({200, 10}, {150, 40});
    line.kind = kItemLine;
    LayoutItem field = box({300, 20}, {350, 35});
    field.kind = kItemObjectField;
    field.name = "Lignes";
    l.items = {box({10, 150}, {60, 170}), line, field};
    ScriptAnalysis analysis;
    // The block is named "CORPS" here and "Corps" in the layout: the two are compared without
    // regard to case.
    analysis.objects = {ScriptObject{"lignes", "Lignes", {"CORPS"}, {}}};
    AlignContext c = context();
    c.analysis = &analysis;

    Layout sized = l;
    EXPECT_TRUE(alignItems(sized, {0, 1, 2}, 0, kSameSize, c));
    // The line takes the reference's extents of 50 and 20 but still runs leftwards from (200,10).
    EXPECT_EQ(sized.items[1].rect, QRect(QPoint(200, 10), QPoint(150, 30)));

    Layout left = l;
    EXPECT_TRUE(alignItems(left, {0, 1}, 0, kAlignLeftEdges, c));
    // What is aligned is the line's leftmost end, x 150, which goes to 10; the starting point
    // follows from 200 to 60.
    EXPECT_EQ(left.items[1].rect, QRect(QPoint(60, 10), QPoint(10, 40)));

    // The field's list prints in Corps only: it stays out of Pied.
    Layout top = l;
    // The reference's top of 150 lies in Pied, which runs from 100 to 200. The line goes there,
    // which makes the result true, while the field keeps its place.
    EXPECT_TRUE(alignItems(top, {0, 1, 2}, 0, kAlignTopEdges, c));
    EXPECT_EQ(top.items[1].rect.top(), 150);
    EXPECT_EQ(top.items[2].rect, field.rect);
    // Without an analysis there is nothing to tell which blocks the field belongs to, so it is
    // moved like any other item.
    c.analysis = nullptr;
    Layout unchecked = l;
    alignItems(unchecked, {0, 2}, 0, kAlignTopEdges, c);
    EXPECT_EQ(unchecked.items[2].rect.top(), 150);
}
