/*
 * Exercises the cursor, scrolling and selection of the document grid without drawing anything. A
 * GridScreen maps a few rows onto the lines of a LineStore; a move changes the current row, line
 * and column and returns a ScreenChange saying how far to shift the picture and which rows to
 * repaint. The tests read the row-to-line map after moves, clicks and changes of display mode. The
 * store is shared state: it decides which lines are hidden, and the screen follows once it is
 * placed again.
 */
#include "StoreFixture.h"

#include "documents/editor/BodyColumns.h"
#include "documents/editor/GridScreen.h"

using namespace body;

namespace {

// The small body on a five-row screen with the standard displayed columns:
// Num., Réf., Désignation, P.V., Qté, Unité, Mont.
class GridScreenTest : public ::testing::Test {
protected:
    GridScreenTest() : store(smallBody()), columns(bodyColumns({})), screen(store, columns)
    {
        // The list is in display order, and moving right follows that order rather than the column
        // numbers: 1, 3, 10, 14, then 4.
        std::vector<DisplayedColumn> d;
        for (int n : {2, 1, 3, 10, 14, 4, 15})
            d.push_back({n, false, 0, 80});
        screen.setColumns(d);
        screen.setRows(5);
        screen.showFirst();
    }

    QList<int> map() const
    {
        QList<int> m;
        for (int r = 1; r <= screen.rows(); ++r)
            m << screen.lineAt(r);
        return m;
    }

    // The store and the columns must stay declared before the screen, which is built from them:
    // members are initialised in declaration order.
    LineStore store;
    std::vector<ColumnDescription> columns;
    GridScreen screen;
};

TEST_F(GridScreenTest, MovingDownPastTheLastRowShiftsTheScreenByOneRowAndPaintsOnlyTwoRows)
{
    for (int i = 0; i < 4; ++i)
        screen.moveDown();
    EXPECT_EQ(screen.currentRow(), 5);
    EXPECT_EQ(map(), (QList<int>{1, 2, 3, 4, 5}));

    const ScreenChange c = screen.moveDown();
    EXPECT_FALSE(c.full);
    EXPECT_EQ(c.scroll, 1);
    EXPECT_EQ(map(), (QList<int>{2, 3, 4, 5, 6}));
    EXPECT_EQ(screen.currentRow(), 5);
    EXPECT_EQ(screen.currentLine(), 6);
    EXPECT_EQ(store.current().NumBuf, 6) << "the line reached is read into the current line";
    std::vector<int> rows = c.rows;
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<int>{4, 5})) << "the new bottom row and the row the cursor left";

    const ScreenChange up = screen.moveUp();
    EXPECT_EQ(up.scroll, 0);
    EXPECT_EQ(screen.currentRow(), 4);
}

TEST_F(GridScreenTest, MovingDownFromTheLastLineAppendsAnEmptyLineInItsSectionUnlessForbidden)
{
    screen.moveEnd();
    ASSERT_EQ(screen.currentLine(), 10);
    const ScreenChange c = screen.moveDown();
    EXPECT_TRUE(c.appended);
    ASSERT_EQ(store.count(), 11);
    EXPECT_EQ(screen.currentLine(), 11);
    EXPECT_EQ(screen.currentRow(), 5);
    EXPECT_EQ(store.line(11).Type, u' ');
    // The appended line joins section 03, where the cursor stood.
    EXPECT_EQ(store.line(11).IdTranche, QStringLiteral("03"));
    EXPECT_TRUE(store.line(11).Libelle.isEmpty());

    screen.setAppendAllowed(false);
    EXPECT_FALSE(screen.moveDown().appended);
    EXPECT_EQ(store.count(), 11);
}

TEST_F(GridScreenTest, InWorksModeTheComponentsAreSkippedAndTheCursorKeepsItsRowAcrossModes)
{
    store.setDisplayMode(3);
    screen.showFirst();
    EXPECT_EQ(map(), (QList<int>{1, 2, 3, 4, 8}));
    screen.moveDown();
    screen.moveDown();
    screen.moveDown();
    EXPECT_EQ(screen.currentLine(), 4);
    screen.moveDown();
    EXPECT_EQ(screen.currentLine(), 8) << "the supply, the sub-work and its equipment are hidden";

    // Back to every line: line 8 stays on row 5 with what comes before it above.
    store.setDisplayMode(1);
    screen.place(8, screen.currentRow());
    EXPECT_EQ(screen.currentRow(), 5);
    EXPECT_EQ(map(), (QList<int>{4, 5, 6, 7, 8}));

    // Near the top the row cannot be kept: there are no lines above to fill it.
    screen.place(2, 4);
    EXPECT_EQ(screen.currentRow(), 2);
    EXPECT_EQ(screen.topLine(), 1);
}

TEST_F(GridScreenTest, RightAndLeftVisitOnlyTheColumnsEditableOnTheLineAndWrapToTheNextLine)
{
    // Line 1 is a free line: Réf., Désignation, P.V., Qté, Unité take the cursor.
    EXPECT_EQ(screen.currentColumn(), 1) << "Num. is never a tab stop";
    QList<int> visited;
    for (int i = 0; i < 5; ++i) {
        screen.moveRight();
        visited << screen.currentLine() * 100 + screen.currentColumn();
    }
    // On the section line 2, Réf. cannot be typed: the cursor starts in the designation.
    EXPECT_EQ(visited, (QList<int>{103, 110, 114, 104, 203}));
    screen.moveLeft();
    EXPECT_EQ(screen.currentLine() * 100 + screen.currentColumn(), 104) << "left wraps to the end of the line above";

    // The subtotal takes the cursor in its designation only.
    screen.place(8, 1);
    EXPECT_EQ(screen.currentColumn(), kDesignationColumn);
    screen.moveRight();
    EXPECT_EQ(screen.currentLine(), 9);
}

TEST_F(GridScreenTest, PagesMoveByElevenLinesOrOneScreenLessARow)
{
    // Ten lines would be too few for a page of eleven; the store now has forty.
    for (int i = 0; i < 30; ++i)
        store.OpereLigne(kInsertAfter, store.count());
    screen.setRows(20);
    screen.showFirst();
    screen.moveDown();
    const ScreenChange c = screen.pageDown();
    EXPECT_EQ(screen.currentLine(), 13);
    EXPECT_EQ(screen.currentRow(), 2) << "the cursor keeps its row";
    EXPECT_EQ(c.scroll, 11) << "the rows still shown are shifted, not drawn again";
    screen.pageUp();
    EXPECT_EQ(screen.currentLine(), 2);

    screen.setRows(6);
    screen.showFirst();
    screen.pageDown();
    EXPECT_EQ(screen.currentLine(), 6) << "six rows: pages of five lines";
}

TEST_F(GridScreenTest, TheRowHeaderSelectsLinesShiftExtendsAndAPlainMoveDropsTheSelection)
{
    screen.clickRowHeader(2, false);
    screen.clickRowHeader(4, true);
    EXPECT_EQ(screen.selectionFirst(), 2);
    EXPECT_EQ(screen.selectionLast(), 4);
    // The range is also marked in the lines themselves, so the store and the screen have to agree.
    for (int i = 1; i <= store.count(); ++i)
        EXPECT_EQ(Selectionne(store.line(i)), i >= 2 && i <= 4) << i;

    screen.moveDown(true);
    EXPECT_EQ(screen.selectionLast(), 5) << "Shift with an arrow extends from the anchor";

    screen.moveUp();
    EXPECT_FALSE(screen.hasSelection());
    for (int i = 1; i <= store.count(); ++i)
        EXPECT_FALSE(Selectionne(store.line(i))) << i;

    screen.selectAll();
    EXPECT_EQ(screen.selectionLast(), store.count());
    screen.clearSelection();
    EXPECT_FALSE(Selectionne(store.line(10)));

    screen.moveEnd();
    screen.moveDown();
    ASSERT_EQ(store.count(), 11) << "a blank line appended below the last";
    screen.selectAll();
    EXPECT_EQ(screen.selectionFirst(), 1);
    EXPECT_EQ(screen.selectionLast(), 10) << "select all stops at the last line that is not blank";
}

TEST_F(GridScreenTest, AClickBelowTheLastLineLandsOnTheLastRowShown)
{
    LineStore small;
    // After the reset the store holds one line, so inserting after it gives two, and rows 3 to 5
    // stay empty.
    small.OpereLigne(kReset, 0);
    small.OpereLigne(kInsertAfter, 1);
    GridScreen s(small, columns);
    s.setColumns(screen.displayed());
    s.setRows(5);
    s.showFirst();
    s.clickCell(5, 2);
    EXPECT_EQ(s.currentLine(), 2);
    EXPECT_EQ(s.currentColumn(), kDesignationColumn);
}

} // namespace
