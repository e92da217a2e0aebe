/*
 * Checks where a dialog is put beside a control: centred in a free strip of the screen that is
 * large enough for it, or on the whole screen if none is.
 */
#include <gtest/gtest.h>

#include "dialogs/spelling/Placement.h"

using spelling::placeBesideControl;

TEST(PlacementTest, FirstAreaThatHoldsTheDialog)
{
    const QRect screen(0, 0, 1000, 800);
    const QSize dialog(300, 200);
    const struct {
        QRect control;
        QPoint expected;
    } cases[] = {
        {QRect(100, 500, 200, 20), QPoint(399, 149)},  // above: x 100..999, y 0..499
        {QRect(100, 100, 200, 20), QPoint(499, 299)},  // right: x 300..999
        {QRect(0, 100, 800, 20), QPoint(349, 359)},    // below: y 120..799
        {QRect(700, 100, 300, 690), QPoint(199, 299)}, // left: x 0..699
        {QRect(100, 50, 850, 700), QPoint(349, 299)},  // nowhere: screen centre
    };
    for (const auto& c : cases)
        EXPECT_EQ(placeBesideControl(c.control, dialog, screen), c.expected) << c.control.x() << "," << c.control.y();
}
