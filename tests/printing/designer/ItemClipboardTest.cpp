/*
 * Exercises copying layout items to a clip and pasting them into the same or another layout. The
 * path is copyItems, which swaps canvas positions for a block name plus an offset inside that
 * block, then pasteItems, which finds a block of that name in the target and adds its current
 * start back. What cannot be placed is counted in the result rather than reported as an error.
 */
#include "printing/designer/ItemClipboard.h"
#include "printing/designer/ScriptBlocks.h"

#include <gtest/gtest.h>

using namespace printing;
using namespace printing::designer;

namespace {

LayoutItem at(int kind, QRect rect, const QString& text = {})
{
    LayoutItem i;
    i.kind = kind;
    i.rect = rect;
    i.text = text;
    return i;
}

// Three blocks of 50 units: Entête, Corps, Pied.
Layout threeEvenBlocks()
{
    Layout l;
    setFreshBlocks(l, {"Entête", "Corps", "Pied"}, 50);
    l.items = {at(kItemText, QRect(10, 10, 50, 20), "a"), at(kItemText, QRect(10, 60, 50, 20), "b"),
               at(kItemImage, QRect(10, 110, 50, 20)), at(kItemLine, QRect(0, 149, 100, 1))};
    l.items[2].imageFile = "logo.bmp";
    return l;
}

TEST(ItemClipboardTest, CopiedItemsKeepTheirBlockAndPlaceWithinItAndImagesLoseTheirFile)
{
    const Layout l = threeEvenBlocks();
    EXPECT_TRUE(hasImages(l, {0, 2}));
    EXPECT_FALSE(hasImages(l, {0, 1, 3, 9}));

    // The clip follows item order, not the order of the indices given: 3, 1, 2 come out as 1, 2,
    // 3. Index 9 lies past the four items and is skipped.
    const QList<ClipItem> clip = copyItems(l, {3, 1, 2, 9});
    ASSERT_EQ(clip.size(), 3);
    EXPECT_EQ(clip[0].block, "Corps");
    EXPECT_EQ(clip[0].item.rect, QRect(10, 10, 50, 20));
    EXPECT_EQ(clip[1].block, "Pied");
    EXPECT_TRUE(clip[1].item.imageFile.isEmpty());
    // The block's last unit still belongs to it.
    EXPECT_EQ(clip[2].block, "Pied");
    EXPECT_EQ(clip[2].item.rect, QRect(0, 49, 100, 1));
}

TEST(ItemClipboardTest, PastingPlacesItemsInTheBlockOfTheSameNameAndLeavesOutTheOthers)
{
    const QList<ClipItem> clip = copyItems(threeEvenBlocks(), {0, 1, 3});

    Layout other;
    setFreshBlocks(other, {"corps", "Entête"}, 40);
    other.items = {at(kItemFrame, QRect(0, 0, 10, 10))};
    const PasteResult r = pasteItems(other, clip, 701);
    // Pasted items go after the existing frame, hence indices 1 and 2. "Corps" finds "corps"
    // because case is ignored; Pied has no counterpart.
    EXPECT_EQ(r.pasted, QList<int>({1, 2}));
    EXPECT_EQ(r.missingBlock, 1);
    EXPECT_EQ(r.noRoom, 0);
    ASSERT_EQ(other.items.size(), 3);
    EXPECT_EQ(other.items[1].text, "a");
    EXPECT_EQ(other.items[1].rect, QRect(10, 50, 50, 20)); // Entête now starts at 40
    EXPECT_EQ(other.items[2].text, "b");
    EXPECT_EQ(other.items[2].rect, QRect(10, 10, 50, 20)); // corps at 0
}

TEST(ItemClipboardTest, PastingStopsAtTheLastFreeSlot)
{
    Layout l = threeEvenBlocks();
    const QList<ClipItem> clip = copyItems(l, {0, 1, 3});
    // Four items under a limit of 6 leave two slots, so the third clip item is counted in noRoom.
    const PasteResult r = pasteItems(l, clip, 6);
    EXPECT_EQ(r.pasted, QList<int>({4, 5}));
    EXPECT_EQ(r.noRoom, 1);
    EXPECT_EQ(l.items.size(), 6);
}

} // namespace
