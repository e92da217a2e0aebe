#include "EditingGrid.h"

#include "core/format/Dates.h"

#include <QDate>
#include <QTest>
#include <gtest/gtest.h>

using namespace grid;

namespace {

// The field stands on the current cell.
void expectOnCell(const EditingGrid& g)
{
    const int screenLine = g.grid.CurLig() - g.grid.premiereLigne() + 1;
    EXPECT_EQ(g.field->geometry().topLeft(), g.grid.editRect(screenLine, g.grid.curColPosition()).topLeft());
}

TEST(EditingViewGridKeysTest, TabEnterAndArrowsMoveAsTheRulesSay)
{
    EditingGrid g;
    ASSERT_TRUE(g.field->hasFocus());
    ASSERT_EQ(g.grid.CurLig(), 1);
    ASSERT_EQ(g.grid.Curcol(), QStringLiteral("Ref"));

    struct Step {
        int key;
        Qt::KeyboardModifiers keys;
        int line;
        const char* col;
    };
    const Step steps[] = {
        {Qt::Key_Tab, Qt::NoModifier, 1, "Lib"},
        {Qt::Key_Return, Qt::NoModifier, 1, "Qte"},
        {Qt::Key_Tab, Qt::NoModifier, 1, "Date"},
        {Qt::Key_Tab, Qt::NoModifier, 2, "Ref"},       // past the last cell: the next line
        {Qt::Key_Backtab, Qt::ShiftModifier, 1, "Date"}, // back past the first cell
        {Qt::Key_Down, Qt::NoModifier, 2, "Date"},
        {Qt::Key_Up, Qt::NoModifier, 1, "Date"},
        {Qt::Key_Up, Qt::NoModifier, 1, "Date"},        // line 1: refused
        {Qt::Key_PageDown, Qt::NoModifier, 1 + g.grid.NbLigne() - 1, "Date"},
        {Qt::Key_PageUp, Qt::NoModifier, 1, "Date"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(QTest::toString(QKeySequence(s.key | s.keys)));
        QTest::keyClick(g.field, Qt::Key(s.key), s.keys);
        EXPECT_EQ(g.grid.CurLig(), s.line);
        EXPECT_EQ(g.grid.Curcol(), QString::fromLatin1(s.col));
        expectOnCell(g);
        EXPECT_TRUE(g.field->hasFocus());
    }
}

TEST(EditingViewGridKeysTest, TypedValuesGoToTheirCells)
{
    EditingGrid g;
    QTest::keyClick(g.field, Qt::Key_Tab);
    // Empties the field so that the typing does not mix with the cell's old text.
    g.field->clear();
    QTest::keyClicks(g.field, QStringLiteral("Vis inox"));
    QTest::keyClick(g.field, Qt::Key_Tab);
    EXPECT_EQ(g.grid.memory().value(1, 2).toString(), QStringLiteral("Vis inox"));
    // The quantity field shows the cell's number and gives a number back.
    EXPECT_EQ(g.field->Text(), QStringLiteral("7,50"));
    g.field->clear();
    QTest::keyClicks(g.field, QStringLiteral("12,25"));
    QTest::keyClick(g.field, Qt::Key_Down);
    EXPECT_DOUBLE_EQ(g.grid.memory().value(1, 3).toDouble(), 12.25);
}

// Typed with its four-digit year, a date stays in 2031 whether the cell is
// left by a key or by the focus leaving the grid (the field then shows the
// year on two digits).
TEST(EditingViewGridKeysTest, DateTypedWithItsCenturyIsStoredWithIt)
{
    for (const bool byFocus : {false, true}) {
        SCOPED_TRACE(byFocus ? "focus leaves the grid" : "Tab");
        EditingGrid g;
        g.grid.setCurcol(QStringLiteral("Date"));
        ASSERT_EQ(g.grid.Curcol(), QStringLiteral("Date"));
        QTest::keyClicks(g.field, QStringLiteral("15/03/2031"));
        if (byFocus) {
            g.button->setFocus(Qt::TabFocusReason);
            // Confirms that the grid knows it has been left, which is the way of storing the value
            // tested here.
            ASSERT_FALSE(g.grid.DansScroll());
        } else {
            QTest::keyClick(g.field, Qt::Key_Tab);
        }
        // The stored value is turned into a date before comparing, so the check does not depend on
        // how it is written in the memory.
        EXPECT_EQ(ValideDate(g.grid.memory().value(1, 4)).toDate(), QDate(2031, 3, 15));
    }
}

TEST(EditingViewGridMouseTest, ClickOnACellEntersIt)
{
    EditingGrid g;
    g.click(g.cell(5, 3));
    EXPECT_EQ(g.grid.CurLig(), 5);
    EXPECT_EQ(g.grid.Curcol(), QStringLiteral("Qte"));
    expectOnCell(g);
    EXPECT_EQ(g.grid.Cause(), cause::Souris);
}

TEST(EditingViewGridMouseTest, ScrollBarAndRightButton)
{
    EditingGrid g;
    // The bar's value is a line number: setting it makes that line current, with the scroll bar
    // given as the cause.
    g.bar->setValue(12);
    EXPECT_EQ(g.grid.CurLig(), 12);
    EXPECT_EQ(g.grid.Cause(), cause::BarreDefilement);
    expectOnCell(g);

    int menuFor = 0;
    g.grid.setTitleMenu([&menuFor](int position) { menuFor = position; });
    g.mouse(QEvent::MouseButtonPress, g.title(2), Qt::RightButton, Qt::RightButton);
    g.mouse(QEvent::MouseButtonRelease, g.title(2), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(menuFor, 2);
    EXPECT_EQ(g.grid.NumColSurvol(), 2);
    // The right click on a title leaves the current line where the scroll bar had put it.
    EXPECT_EQ(g.grid.CurLig(), 12);
}

TEST(EditingViewGridMouseTest, BorderDragResizesNeverBelowNineteenPixels)
{
    EditingGrid g;
    const int edge = g.grid.textRect(0, 2).right();
    const int y = g.grid.HauteurTitre() / 2;
    const int widthNext = g.grid.colonne(3)->Largeur();

    struct Drag {
        int to;
        int lib;
        int qte;
    };
    // Lib starts at 150 and Qte at 80; the drag takes the border along.
    const int libLeft = g.grid.textRect(0, 2).left();
    // The two widths always add up to 230. The first drag gives 120 and 110; the second would
    // leave Lib 2 pixels, so it stops at 19 and Qte gets 211; the third pushes the other way until
    // Qte stops at 19 and Lib has 211.
    const Drag drags[] = {
        {edge - 30, 120, widthNext + 30},
        {libLeft + 2, 19, widthNext + 150 - 19},
        {edge + 500, 150 + widthNext - 19, 19},
    };
    for (const Drag& d : drags) {
        // Read again at each turn because the previous drag has moved the border; `edge` keeps the
        // position it had at the start.
        const int from = g.grid.textRect(0, 2).right();
        g.hover({from, y});
        // Hovering over the border must already have changed the mode, before any button is
        // pressed.
        ASSERT_EQ(g.grid.CurMode(), 102);
        g.press({from, y});
        g.drag({(from + d.to) / 2, y});
        g.drag({d.to, y});
        g.release({d.to, y});
        EXPECT_EQ(g.grid.colonne(2)->Largeur(), d.lib);
        EXPECT_EQ(g.grid.colonne(3)->Largeur(), d.qte);
        expectOnCell(g);
    }
}

// Ref, dropped on the title of Qte, lands just before it, at position 2. Its index follows the new
// position, and it remains the current column with the field on it.
TEST(EditingViewGridMouseTest, DraggingATitleMovesTheColumn)
{
    EditingGrid g;
    const QPoint from = g.title(1);
    g.hover(from);
    g.press(from);
    // A first move of 20 pixels with the button held is what starts the drag.
    g.drag(from + QPoint(20, 0));
    EXPECT_TRUE(g.grid.columnDragging());
    g.drag(g.title(3));
    g.release(g.title(3));
    EXPECT_FALSE(g.grid.columnDragging());
    QStringList order;
    for (int i = 1; i <= g.grid.NbCol(); ++i)
        order << g.grid.GetIdentifiant(i);
    EXPECT_EQ(order, (QStringList{"Lib", "Ref", "Qte", "Date"}));
    EXPECT_EQ(g.grid.colonne(2)->Index(), 2);
    EXPECT_EQ(g.grid.Curcol(), QStringLiteral("Ref"));
    expectOnCell(g);
}

// When the press itself sorts, the same gesture must not start a column drag, so Ref stays first.
TEST(EditingViewGridMouseTest, TitlesDoNotMoveUnderImmediateSorting)
{
    EditingGrid g(gridstyle::TriTitre | gridstyle::TriImmediat);
    const QPoint from = g.title(1);
    g.hover(from);
    g.press(from);
    g.drag(g.title(3));
    EXPECT_FALSE(g.grid.columnDragging());
    g.release(g.title(3));
    EXPECT_EQ(g.grid.GetIdentifiant(1), QStringLiteral("Ref"));
}

// Sorting by a click on the quantity's title: Shift sorts descending.
TEST(EditingViewGridMouseTest, ClickOnATitleSortsShiftDescending)
{
    struct Case {
        const char* name;
        int style;
        Qt::KeyboardModifiers keys;
        bool descending;
    };
    const Case cases[] = {
        {"on release", gridstyle::TriTitre, Qt::ShiftModifier, true},
        {"on release, ascending", gridstyle::TriTitre, Qt::NoModifier, false},
        {"at once on the press", gridstyle::TriTitre | gridstyle::TriImmediat, Qt::ShiftModifier, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditingGrid g(c.style);
        g.click(g.title(3), c.keys);
        QList<double> values;
        for (int line = 1; line <= EditingGrid::kLines; ++line)
            values << g.grid.memory().value(line, 3).toDouble();
        // Sorting a copy of the same values checks their order alone. The quantities start as 7.5,
        // 14.5, 21.5, 28.5, 4.5 and so on, so a click that sorted nothing would fail.
        QList<double> expected = values;
        std::sort(expected.begin(), expected.end());
        if (c.descending)
            std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(values, expected);
        // After a sort the current line is the first one.
        EXPECT_EQ(g.grid.CurLig(), 1);
    }
}

// Shift would sort descending and bring R22 to the top, its quantity being 22 * 7 % 31 + 0.5 =
// 30.5, the largest. R01 and R02 still in front show that nothing moved.
TEST(EditingViewGridMouseTest, WithoutTheSortBitATitleClickSortsNothing)
{
    EditingGrid g;
    g.click(g.title(3), Qt::ShiftModifier);
    EXPECT_EQ(g.grid.memory().value(1, 1).toString(), QStringLiteral("R01"));
    EXPECT_EQ(g.grid.memory().value(2, 1).toString(), QStringLiteral("R02"));
}

} // namespace
