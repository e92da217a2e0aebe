/*
 * Checks where placeTip puts a tip for a given pointer, text size, screen and designed rectangle.
 */
#include "shell/tips/TipPlacement.h"

#include <QList>
#include <gtest/gtest.h>

using tips::placeTip;

namespace {

const QRect kScreen(0, 0, 1024, 768);
const QSize kText(200, 14);
const QRect kDesigned(500, 500, 40, 18);

TEST(PlacementTest, TheTipAvoidsTheScreenEdges)
{
    struct Case {
        const char* where;
        QPoint pointer;
        QPoint topLeft;
    };
    // The 200 wide tip is centred, 500 - 100 = 400, and 16 below the pointer. At the right it ends
    // at 1024, so starts at 824. At 760 the bottom would be 760 + 16 + 18 = 794, past 768, so it
    // goes 30 above.
    const QList<Case> cases = {
        {"middle: centred under the pointer", {500, 300}, {400, 316}},
        {"left edge: just right of the pointer", {50, 300}, {51, 316}},
        {"right edge: ending at the screen's edge", {1000, 300}, {824, 316}},
        {"bottom: above the pointer", {500, 760}, {400, 730}},
        {"bottom right corner", {1000, 760}, {824, 730}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const QRect r = placeTip(c.pointer, kText, kScreen, kDesigned, false);
        EXPECT_EQ(r.topLeft(), c.topLeft);
        EXPECT_EQ(r.size(), QSize(200, 18)) << "the text's width, the designed height";
    }
}

TEST(PlacementTest, AFixedTipKeepsItsPlaceAndTakesOnlyTheWidth)
{
    // This pointer would move a free tip on both axes.
    EXPECT_EQ(placeTip({50, 760}, kText, kScreen, kDesigned, true), QRect(500, 500, 200, 18));
}

TEST(PlacementTest, OnASecondScreenTheEdgesAreThatScreens)
{
    const QRect second(1024, 0, 800, 600);
    // Centring gives 934, left of this screen's 1024, hence 1035.
    EXPECT_EQ(placeTip({1034, 590}, kText, second, kDesigned, false).topLeft(), QPoint(1035, 560));
    EXPECT_EQ(placeTip({1810, 100}, kText, second, kDesigned, false).topLeft(), QPoint(1624, 116));
}

} // namespace
