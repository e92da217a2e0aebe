/*
 * Checks which grid cells the cursor may stop in, first as a rule on one line and one column, then
 * by moving through a real screen. The first test asks columnTakesCursor about lines made by
 * lineOf, under several TabStopRules. The screen tests put the small body in a GridScreen, change
 * the rules or the displayed columns, and collect with visited() the columns met on one line.
 */
#include "StoreFixture.h"

#include "documents/editor/BodyColumns.h"
#include "documents/editor/GridScreen.h"

using namespace body;

namespace {

// The original quantity and price matter to the invoice cases alone: either one above zero closes
// a component's quantity when progress is not kept per component.
LigneDocument lineOf(QChar type, int nivOuv, double qteOrig = 0, double pvOrig = 0)
{
    LigneDocument l = LineStore::emptyRecord();
    l.Type = type;
    l.NivOuv = quint8(nivOuv);
    l.QteOrig = qteOrig;
    l.PvOrig = pvOrig;
    return l;
}

TEST(TabStopsTest, TheColumnRulesFollowTheLineTheWorksModeAndTheProgressSetting)
{
    const std::vector<ColumnDescription> invoice = bodyColumns({true, false, false, QString()});
    // Default rules are the "mode S" of the cases below, where a component's prices stay open.
    const TabStopRules plain;
    const TabStopRules modeD{true, false, false};
    const TabStopRules invoiceNoProgress{false, true, false};
    const TabStopRules invoiceProgress{false, true, true};
    struct Case {
        const char* what;
        LigneDocument line;
        int column;
        TabStopRules rules;
        bool stop;
    };
    // A work and its direct components share NivOuv 1, so it is the type that lets the work keep
    // its prices in mode D. A sub-work, though it has contents of its own, loses them like a
    // component.
    const Case cases[] = {
        {"the designation always", lineOf(u'S', 0), 3, plain, true},
        {"Num. never", lineOf(u'F', 0), 2, plain, false},
        {"the price of a supply", lineOf(u'F', 0), 10, plain, true},
        {"no price on a subtotal", lineOf(u'S', 0), 10, plain, false},
        {"mode D: no overhead on a component", lineOf(u'F', 1), 6, modeD, false},
        {"mode D: no sale price on a component", lineOf(u'M', 2), 11, modeD, false},
        {"mode D: no cost price on a sub-work", lineOf(u'o', 2), 7, modeD, false},
        {"mode D: the quantity of a component", lineOf(u'F', 1), 14, modeD, true},
        {"mode D: the work itself keeps its prices", lineOf(u'O', 1), 10, modeD, true},
        {"mode D: lines outside works keep theirs", lineOf(u'F', 0), 6, modeD, true},
        {"mode S: a component's price", lineOf(u'F', 1), 10, plain, true},
        {"invoice: a component's progress", lineOf(u'F', 1), 25, invoiceNoProgress, false},
        {"invoice: a work's progress", lineOf(u'O', 1), 25, invoiceNoProgress, true},
        {"invoice: a component's quantity with an original quantity", lineOf(u'F', 1, 2), 14, invoiceNoProgress, false},
        {"invoice: a component's quantity with an original price", lineOf(u'F', 1, 0, 3), 14, invoiceNoProgress, false},
        {"invoice: a component's quantity with neither", lineOf(u'F', 1), 14, invoiceNoProgress, true},
        {"invoice with progress per component", lineOf(u'F', 1, 2), 14, invoiceProgress, true},
        {"invoice with progress per component: progress", lineOf(u'F', 1), 25, invoiceProgress, true},
    };
    // Column numbers start at 1 and the vector at 0, hence the shift: column 14 is invoice[13].
    for (const Case& c : cases)
        EXPECT_EQ(columnTakesCursor(invoice[size_t(c.column - 1)], c.line, c.rules), c.stop) << c.what;
}

// The small body with the columns Num., Réf., Désignation, % Fg, P.R., P.V., Qté.
class TabStopsScreenTest : public ::testing::Test {
protected:
    TabStopsScreenTest() : store(smallBody()), columns(bodyColumns({})), screen(store, columns)
    {
        // Num. is column 2 but is displayed first. Indexes into this list are display positions,
        // while the expected lists of the tests hold column numbers.
        std::vector<DisplayedColumn> d;
        for (int n : {2, 1, 3, 6, 7, 10, 14})
            d.push_back({n, false, 0, 80});
        screen.setColumns(d);
        // Ten rows are enough for the ten lines of the small body.
        screen.setRows(10);
        screen.showFirst();
    }

    // The columns Tab visits on line `n`, from its first stop.
    QList<int> visited(int n)
    {
        screen.place(n, 1);
        // The click falls on display position 0, Num., which takes no cursor, so the screen has to
        // move on to the line's first stop.
        screen.clickCell(screen.currentRow(), 0);
        QList<int> columnsSeen{screen.currentColumn()};
        // The walk ends when moveRight() passes to another line; if it stayed on line n for good,
        // this loop would not end.
        for (screen.moveRight(); screen.currentLine() == n; screen.moveRight())
            columnsSeen << screen.currentColumn();
        return columnsSeen;
    }

    // The screen is built from the other two members, so it must stay declared after them.
    LineStore store;
    std::vector<ColumnDescription> columns;
    GridScreen screen;
};

TEST_F(TabStopsScreenTest, InModeDTheCursorSkipsThePriceColumnsOfTheComponentsButNotOfTheWork)
{
    screen.setTabStopRules({true, false, false});
    EXPECT_EQ(visited(3), (QList<int>{1, 3, 6, 7, 10, 14})) << "the work";
    EXPECT_EQ(visited(5), (QList<int>{1, 3, 14})) << "its supply";
    EXPECT_EQ(visited(6), (QList<int>{1, 3, 14})) << "its sub-work";
    EXPECT_EQ(visited(10), (QList<int>{1, 3, 6, 7, 10, 14})) << "labour outside works";

    // The same supply gets its price columns back, so it was the mode that closed them, not the
    // line.
    screen.setTabStopRules({});
    EXPECT_EQ(visited(5), (QList<int>{1, 3, 6, 7, 10, 14})) << "mode S";
}

TEST_F(TabStopsScreenTest, ASkippedColumnIsNeverVisitedAndTheDesignationIsTheLastResort)
{
    // This is a copy: a change to it reaches the screen through setColumns() alone.
    std::vector<DisplayedColumn> d = screen.displayed();
    d[5].skipped = true; // P.V.
    screen.setColumns(d);
    EXPECT_EQ(visited(10), (QList<int>{1, 3, 6, 7, 14}));
    EXPECT_FALSE(screen.GetTabStop(store.line(10), 10));
    EXPECT_TRUE(screen.GetTabStop(store.line(10), 9)) << "a column not displayed answers by its own rules";

    // Every column skipped but the designation's, itself skipped too: the
    // cursor still has a cell to stand in.
    for (DisplayedColumn& c : d)
        c.skipped = true;
    screen.setColumns(d);
    EXPECT_TRUE(screen.GetTabStop(store.line(10), kDesignationColumn));
    EXPECT_EQ(visited(10), (QList<int>{3}));
}

} // namespace
