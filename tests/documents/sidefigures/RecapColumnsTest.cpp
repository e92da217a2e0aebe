/*
 * Checks the rules behind the recap's two value columns without opening a window: reading and
 * writing the saved choice, stepping from one column to the next, and turning an entry into cell
 * text. Columns are identified by mode numbers, the same in all three parts.
 */
#include "documents/sidefigures/RecapColumns.h"

#include <gtest/gtest.h>

using namespace body;

namespace {

TEST(RecapColumnsChoiceTest, ASavedChoiceIsReadBackAndWhatCannotBeShownFallsBack)
{
    // Each field falls back on its own, to 5, 7 and 2: "x;8;4" keeps the valid 8 and replaces the
    // other two, and "6;8" only gains the missing active column.
    const struct {
        const char* saved;
        RecapChoice expected;
    } cases[] = {
        {"", {5, 7, 2}},
        {"10;17;3", {10, 17, 3}},
        {"15;18;2", {15, 18, 2}},
        // Progress and any column outside the value columns fall back.
        {"25;7;3", {5, 7, 3}},
        {"6;25;2", {6, 7, 2}},
        {"9;12;2", {5, 7, 2}},
        {"x;8;4", {5, 8, 2}},
        {"6;8", {6, 8, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readRecapChoice(QString::fromLatin1(c.saved)), c.expected) << c.saved;
    EXPECT_EQ(writeRecapChoice({10, 17, 3}), QStringLiteral("10;17;3"));
}

TEST(RecapColumnsChoiceTest, PlusAndMinusWalkTheValueColumnsSkippingTheOtherOne)
{
    // The walk is 5, 6, 7, 8, 10, 11, 17, 18, with 25 added for invoices, and wraps at both ends.
    // From 18 with 5 held by the other column, it wraps and moves on to 6. Mode 15 can be saved
    // but is not on the walk, so stepping forwards from it restarts at 5.
    const struct {
        int mode, other;
        bool forward, facture;
        int expected;
    } cases[] = {
        {5, 7, true, false, 6},   {6, 7, true, false, 8},   {8, 5, true, false, 10},  {11, 5, true, false, 17},
        {18, 7, true, false, 5},  {18, 7, true, true, 25},  {25, 7, true, true, 5},   {18, 5, true, false, 6},
        {5, 7, false, false, 18}, {5, 7, false, true, 25},  {10, 7, false, false, 8}, {17, 7, false, false, 11},
        {25, 7, false, true, 18}, {8, 7, false, false, 6},  {15, 7, true, false, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nextRecapMode(c.mode, c.other, c.forward, c.facture), c.expected)
            << c.mode << " " << c.other << (c.forward ? " +" : " -") << (c.facture ? " invoice" : " estimate");
}

TEST(RecapColumnsCellTest, EachValueColumnShowsItsFigureInItsFormat)
{
    RecapEntry e;
    e.reference = QStringLiteral("01  ");
    e.designation = QStringLiteral("Gros oeuvre  ");
    // Prices and time are multiplied by this quantity: cost 100 × 2 = 200,00 and time 3.5 × 2 =
    // 7,00. Modes 6, 8 and 25 show their value as it is, the first two with four decimals.
    e.qte = 2;
    e.prix.Deb = 100;
    e.prix.Fg = 12.5;
    e.prix.Pr = 112.5;
    e.prix.Ben = 20;
    e.prix.Pv = 135;
    e.prix.PvEuro = 20.58;
    e.prix.PvNet = 150;
    e.prix.PvNetEuro = 22.87;
    e.temps = 3.5;
    e.avt = 40;
    const RecapFormats f{false, QStringLiteral("#,0.00;;#")};
    const struct {
        int mode;
        const char* text;
    } cases[] = {
        {1, "01"},       {3, "Gros oeuvre"}, {5, "200,00"},  {6, "12,5000"}, {7, "225,00"}, {8, "20,0000"},
        {10, "270,00"},  {11, "41,16"},      {15, "300,00"}, {17, "25,00"},  {18, "7,00"},  {25, "40,00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recapCell(e, c.mode, f), QString::fromUtf8(c.text)) << c.mode;
}

TEST(RecapColumnsCellTest, TheMarginIsBlankWithoutNetPriceAndTakesTheEuroPriceInAEuroDocument)
{
    RecapEntry e;
    e.qte = 1;
    e.prix.Pr = 80;
    EXPECT_EQ(recapCell(e, 17, {false, {}}), QString());
    e.prix.PvNet = 100;
    // (100 - 80) / 100 gives 20 %, with two decimals even though the amount format is empty.
    EXPECT_EQ(recapCell(e, 17, {false, {}}), QStringLiteral("20,00"));
    // Kept in euros: the franc price is not the one the margin reads.
    EXPECT_EQ(recapCell(e, 17, {true, {}}), QString());
    e.prix.PvNetEuro = 160;
    // (160 - 80) / 160 gives 50 %; the cost price is the same figure in both cases.
    EXPECT_EQ(recapCell(e, 17, {true, {}}), QStringLiteral("50,00"));
}

TEST(RecapColumnsCellTest, AHeadingWithoutQuantityCountsOnce)
{
    // No quantity is set, and the cost must still show as 18,75 and not be multiplied down to
    // zero.
    RecapEntry e;
    e.prix.Deb = 18.75;
    EXPECT_EQ(recapCell(e, 5, {false, QStringLiteral("0.00")}), QStringLiteral("18,75"));
}

} // namespace
