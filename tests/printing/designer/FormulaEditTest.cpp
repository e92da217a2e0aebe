/*
 * Checks how a click finds an item, how an edited formula is written back, and how heading items
 * get their displayed text. withItems gives the first two tests the same three overlapping items.
 * Items later in the list lie on top, and applyFormula addresses them by index, so deleting one
 * must also renumber the selection.
 */
#include "printing/designer/FormulaEdit.h"
#include "printing/designer/ItemTexts.h"

#include <gtest/gtest.h>

using namespace printing;
using namespace printing::designer;

namespace {

LayoutItem item(int kind, QRect rect, const QString& expression = QString())
{
    LayoutItem i;
    i.kind = kind;
    i.rect = rect;
    i.expression = expression;
    return i;
}

// A frame round the page, a formula and a text zone over each other in it.
DesignerState withItems()
{
    DesignerState s;
    s.layout.items = {item(kItemFrame, QRect(QPoint(0, 0), QPoint(200, 100))),
                      item(kItemFormula, QRect(QPoint(20, 20), QPoint(120, 35)), "Total × 2"),
                      item(kItemText, QRect(QPoint(100, 30), QPoint(150, 45)))};
    return s;
}

} // namespace

TEST(FormulaEditHitItemTest, TakesTheTopmostItemAndAFrameOnlyNearItsBorder)
{
    const Layout l = withItems().layout;
    struct Case {
        QPoint at;
        int expected;
    };
    // The point (110,32) is inside both the formula and the text zone, and the later item wins. A
    // frame lets clicks through its inside, so (180,80) hits nothing, while 3 units from the
    // border still count as on it.
    const Case cases[] = {
        {{50, 25}, 1},    // the formula
        {{110, 32}, 2},   // where the text zone lies over the formula
        {{180, 80}, -1},  // well inside the frame
        {{197, 80}, 0},   // on its border
        {{3, 3}, 0},
        {{300, 300}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hitItem(l, c.at), c.expected) << c.at.x() << "," << c.at.y();
}

TEST(FormulaEditApplyFormulaTest, ReplacesTheExpressionOrDeletesTheItemOnAnEmptyText)
{
    DesignerState s = withItems();
    // Line breaks at the end are dropped before comparing, so this text equals the stored one and
    // the state stays unmodified.
    EXPECT_EQ(applyFormula(s, 1, "Total × 2\r\n"), FormulaChange::None);
    EXPECT_FALSE(s.modified);
    EXPECT_EQ(applyFormula(s, 1, "Total × 3\r\n\r\n"), FormulaChange::Replaced);
    EXPECT_EQ(s.layout.items[1].expression, "Total × 3");
    EXPECT_TRUE(s.modified);
    // Only formulas are edited this way.
    EXPECT_EQ(applyFormula(s, 2, ""), FormulaChange::None);
    // There is no item 7: an index out of range is ignored and the layout left as it is.
    EXPECT_EQ(applyFormula(s, 7, ""), FormulaChange::None);

    // Deleting item 1 takes it out of the selection and moves index 2 down to 1, while 0 stays:
    // {2,1,0} becomes {1,0}.
    s.selection = {2, 1, 0};
    EXPECT_EQ(applyFormula(s, 1, "\r\n"), FormulaChange::Deleted);
    ASSERT_EQ(s.layout.items.size(), 2);
    EXPECT_EQ(s.layout.items[1].kind, kItemText);
    EXPECT_EQ(s.selection, QList<int>({1, 0}));
}

TEST(FormulaEditItemTextsTest, AHeadingItemShowsItsHeadingsNameWithItsStatistic)
{
    EXPECT_EQ(TexteStat("Montant", 0), "Montant");
    const std::pair<int, const char*> cases[] = {{4, "Som(Montant)"}, {8, "Cum(Montant)"},  {16, "Nbr(Montant)"},
                                                 {32, "Moy(Montant)"}, {64, "Min(Montant)"}, {128, "Max(Montant)"}};
    // kPrintEmpty is added to each flag to show that an unrelated bit does not disturb the choice
    // of the statistic.
    for (const auto& [flag, shown] : cases)
        EXPECT_EQ(TexteStat("Montant", flag | kPrintEmpty), shown) << flag;

    Heading amount;
    amount.number = 7;
    amount.name = "Montant HT";
    LayoutItem summed;
    summed.kind = kItemHeading;
    summed.heading = 7;
    summed.valueFlags = 4;
    summed.text = "ancien nom";
    LayoutItem plain = summed;
    plain.valueFlags = 0;
    LayoutItem words;
    words.text = "Montant";
    QList<LayoutItem> items = {summed, plain, words};
    // Items are matched to the heading by its number 7, so the outdated "ancien nom" is replaced.
    // The third was not made a heading item and keeps its text.
    nameHeadingItems(items, {amount});
    EXPECT_EQ(items[0].text, "Som(Montant HT)");
    EXPECT_EQ(items[1].text, "Montant HT");
    EXPECT_EQ(items[2].text, "Montant");
}
