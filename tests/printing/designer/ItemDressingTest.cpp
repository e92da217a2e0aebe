/*
 * Checks the changes of appearance applied to selected items: font size limits, bold, ink, fill
 * and text alignment. The dressing functions take a layout and a list of indices, pass over the
 * kinds that the property does not concern, and return whether something changed. One layout with
 * five kinds of item serves as the starting point for the selection tests.
 */
#include "printing/designer/ItemDressing.h"

#include <gtest/gtest.h>

using namespace printing;
using namespace printing::designer;

namespace {

// An image, a line, a frame, a text zone and a heading field.
Layout fiveKinds()
{
    Layout l;
    for (const int kind : {kItemImage, kItemLine, kItemFrame, kItemText, kItemHeading}) {
        LayoutItem i;
        i.kind = kind;
        l.items << i;
    }
    return l;
}

} // namespace

TEST(ItemDressingTest, FontSizesAreHeldBetweenTwoAndEighty)
{
    const std::pair<int, int> cases[] = {{1, 2}, {-5, 2}, {2, 2}, {10, 10}, {80, 80}, {100, 80}};
    for (const auto& [typed, kept] : cases)
        EXPECT_EQ(clampFontSize(typed), kept) << typed;
}

TEST(ItemDressingTest, EachDressingReachesOnlyTheKindsItConcerns)
{
    const QList<int> all{0, 1, 2, 3, 4};
    Layout bold = fiveKinds();
    EXPECT_TRUE(dressDataItems(bold, all, [](LayoutItem& i) { i.bold = true; }));
    for (const LayoutItem& i : bold.items)
        EXPECT_EQ(i.bold, isDataItem(i.kind)) << i.kind;
    // A second identical pass finds the items already bold and reports no change.
    EXPECT_FALSE(dressDataItems(bold, all, [](LayoutItem& i) { i.bold = true; }));

    Layout ink = fiveKinds();
    EXPECT_TRUE(setInk(ink, all, 0xFF));
    Layout fill = fiveKinds();
    EXPECT_TRUE(setFill(fill, all, 0xFF00));
    // Both arrays follow the order of fiveKinds: image, line, frame, text, heading. An image takes
    // neither colour; a line takes ink but has no inside to fill.
    const bool inked[] = {false, true, true, true, true};
    const bool filled[] = {false, false, true, true, true};
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(ink.items[n].lineColour == 0xFF, inked[n]) << n;
        EXPECT_EQ(fill.items[n].fill == 0xFF00, filled[n]) << n;
    }
    // "No fill" is -1 again; an unselected item is left alone.
    EXPECT_TRUE(setFill(fill, {2}, -1));
    EXPECT_EQ(fill.items[2].fill, -1);
    EXPECT_EQ(fill.items[3].fill, 0xFF00);
}

TEST(ItemDressingTest, AlignmentKeepsTheTextSingleLineAndTheOtherFlags)
{
    LayoutItem i;
    i.displayFlags = kAlignRight | kMultiLine;
    EXPECT_EQ(textAlignment(i), 2);
    setTextAlignment(i, 1);
    // Setting 1 replaces the right flag with the centre one and adds the single-line flag;
    // kMultiLine survives.
    EXPECT_EQ(i.displayFlags, kAlignCentre | kAlignSingleLine | kMultiLine);
    setTextAlignment(i, 0);
    EXPECT_EQ(textAlignment(i), 0);
    // Alignment 0 has no flag of its own: it is the absence of both right and centre.
    EXPECT_EQ(i.displayFlags, kAlignSingleLine | kMultiLine);
}
