/*
 * Checks, one key press at a time, which way a key takes the cursor out of a grid cell. A table
 * gives the key, its modifiers, the cursor position and the expected exit, and one line edit is
 * put into each state before the function is asked. No window or event loop delivery is involved:
 * the key event is built by hand and passed straight in.
 */
#include "purchasing/orderwindow/GrilleDessinee.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>

namespace {

struct CellKeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int cursor;       // -1: the whole text selected
    SortieCellule expected;
};

// The arrows leave the cell only from its edge, never over a selection;
// Entrée and Tab leave it unmodified, back tab always.
TEST(GridCellKeyTest, KeysLeaveTheCellOnlyWhereTheEditorHasNothingLeftToDo)
{
    // Positions refer to the text "abc": 0 is before the a, 3 is after the c, so Right leaves at 3
    // but at 2 still has a character to cross.
    const CellKeyCase cases[] = {
        {"enter", Qt::Key_Return, Qt::NoModifier, 1, SortieCellule::Suivante},
        {"keypad enter", Qt::Key_Enter, Qt::KeypadModifier, 1, SortieCellule::Suivante},
        {"tab", Qt::Key_Tab, Qt::NoModifier, 0, SortieCellule::Suivante},
        {"ctrl tab", Qt::Key_Tab, Qt::ControlModifier, 0, SortieCellule::Aucune},
        {"right at end", Qt::Key_Right, Qt::NoModifier, 3, SortieCellule::Suivante},
        {"right inside", Qt::Key_Right, Qt::NoModifier, 2, SortieCellule::Aucune},
        {"right over selection", Qt::Key_Right, Qt::NoModifier, -1, SortieCellule::Aucune},
        {"shift right at end", Qt::Key_Right, Qt::ShiftModifier, 3, SortieCellule::Aucune},
        {"left at start", Qt::Key_Left, Qt::NoModifier, 0, SortieCellule::Precedente},
        {"left inside", Qt::Key_Left, Qt::NoModifier, 1, SortieCellule::Aucune},
        {"left over selection", Qt::Key_Left, Qt::NoModifier, -1, SortieCellule::Aucune},
        {"back tab", Qt::Key_Backtab, Qt::ShiftModifier, 2, SortieCellule::Precedente},
        {"up", Qt::Key_Up, Qt::NoModifier, 0, SortieCellule::Aucune},
    };
    QLineEdit cell(QStringLiteral("abc"));
    for (const CellKeyCase& c : cases) {
        if (c.cursor < 0) {
            cell.selectAll();
        } else {
            // The same editor serves every case, so a selection left by the case before must go,
            // or an edge position would be tested as a selection.
            cell.deselect();
            cell.setCursorPosition(c.cursor);
        }
        const QKeyEvent e(QEvent::KeyPress, c.key, c.mods);
        EXPECT_EQ(sortieCellule(&e, &cell), c.expected) << c.name;
    }
}

} // namespace
