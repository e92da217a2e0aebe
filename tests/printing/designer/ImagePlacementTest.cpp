/*
 * Checks where a new picture is placed when it fits, overruns an edge, exceeds the canvas or has
 * no size.
 */
#include "printing/designer/ImagePlacement.h"

#include <gtest/gtest.h>

using namespace printing;
using namespace printing::designer;

TEST(ImagePlacementTest, APictureKeepsItsSizeAndStaysOnTheCanvas)
{
    const QRect canvas(0, 0, 700, 400);
    struct Case {
        QPoint at;
        QSize size;
        QRect placed;
    };
    // At (690,390) a 40×30 picture would overrun 700×400, so it moves back to 660 and 370. An
    // oversized one starts at (0,0) without being scaled, and an empty size becomes 1×1.
    const Case cases[] = {
        {{100, 50}, {40, 30}, QRect(100, 50, 40, 30)},
        {{690, 390}, {40, 30}, QRect(660, 370, 40, 30)}, // held at the lower right
        {{-20, -5}, {40, 30}, QRect(0, 0, 40, 30)},
        {{300, 300}, {900, 600}, QRect(0, 0, 900, 600)}, // larger than the canvas
        {{10, 10}, {0, 0}, QRect(10, 10, 1, 1)},
    };
    for (const Case& c : cases) {
        const LayoutItem i = newImage("/tmp/zuv1.tmp", c.size, c.at, canvas);
        EXPECT_EQ(i.kind, kItemImage);
        EXPECT_EQ(i.imageFile, "/tmp/zuv1.tmp");
        EXPECT_EQ(i.rect, c.placed) << c.at.x() << "," << c.at.y();
    }
}
