/*
 * Checks that a barcode choice is stored as three numbers joined by semicolons, style 0 giving an
 * empty text, and how many characters each style requires.
 */
#include "printing/designer/BarcodeChoice.h"

#include <gtest/gtest.h>

using namespace printing::designer;

TEST(BarcodeChoiceTest, TheStoredTextAndTheCharactersEachTypeNeeds)
{
    EXPECT_EQ(barcodeText(0, 2, true), "");
    EXPECT_EQ(barcodeText(4, 0, true), "4;0;1");
    EXPECT_EQ(barcodeText(15, 3, false), "15;3;0");
    const std::pair<int, int> needs[] = {{0, 0}, {1, 0}, {4, 0}, {5, 12}, {6, 7}, {7, 11}, {8, 6}, {15, 0}};
    for (const auto& [style, count] : needs)
        EXPECT_EQ(requiredCharacters(style), count) << style;
}
