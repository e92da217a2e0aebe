#pragma once

#include "documents/editor/BodyColumns.h"
#include "documents/editor/ColumnLayout.h"
#include "documents/editor/LineStore.h"
#include "documents/editor/TabStops.h"

#include <vector>

namespace body {

inline constexpr int kMinRows = 5;
inline constexpr int kPageLines = 11;

// What a move changed on screen: the drawn rows shift by `scroll` rows
// (positive: the content moves up) before `rows` are painted again.
struct ScreenChange {
    int scroll = 0;
    bool full = false;
    std::vector<int> rows;
    bool appended = false; // an empty line was added at the end
    void touch(int row);
};

// The screen of the body grid without its window: which line stands on
// each row, the current cell, the selection, and every move of the cursor.
class GridScreen {
public:
    GridScreen(LineStore& store, const std::vector<ColumnDescription>& columns);

    void setColumns(std::vector<DisplayedColumn> displayed) { displayed_ = std::move(displayed); }
    const std::vector<DisplayedColumn>& displayed() const { return displayed_; }
    // The visible rows (at least 5); keeps the current line on screen.
    ScreenChange setRows(int rows);
    int rows() const { return rows_; }
    // The line on screen row r (1-based), 0 for an empty row.
    int lineAt(int row) const;
    int rowOf(int line) const;
    int currentRow() const { return row_; }
    int currentLine() const { return lineAt(row_); }
    // Index into the displayed columns.
    int currentPosition() const { return position_; }
    int currentColumn() const;
    int topLine() const { return lineAt(1); }

    // Puts `line` (or the nearest visible line before it) on `row`, as far
    // as the lines above allow.
    ScreenChange place(int line, int row);
    ScreenChange showFirst();
    // Forgets the cursor and the selection before another document loads.
    void reset();

    // The appending of an empty line below the last one is allowed.
    void setAppendAllowed(bool on) { appendAllowed_ = on; }
    ScreenChange moveDown(bool extend = false);
    ScreenChange moveUp(bool extend = false);
    ScreenChange pageDown(bool extend = false);
    ScreenChange pageUp(bool extend = false);
    ScreenChange moveHome();
    ScreenChange moveEnd();
    ScreenChange moveRight();
    ScreenChange moveLeft();
    // A jump of the scroll bar: keeps the screen row of the cursor.
    ScreenChange jumpTo(int line);
    // `newLine`: a click of the user, for whom the empty row just under the
    // last line is where a new line is typed, as Down from that line makes it.
    ScreenChange clickCell(int row, int position, bool newLine = false);
    // The row-header click: selects the line, or extends the selection.
    ScreenChange clickRowHeader(int row, bool extend);
    ScreenChange selectAll();
    ScreenChange clearSelection();
    bool hasSelection() const { return selFirst_ > 0; }
    int selectionFirst() const { return selFirst_; }
    int selectionLast() const { return selLast_; }

    void setTabStopRules(const TabStopRules& rules) { rules_ = rules; }
    const TabStopRules& tabStopRules() const { return rules_; }
    // Whether column `numero` takes the cursor on a line: its own rules, never
    // when the layout skips it, and the designation when no displayed column
    // would. Columns not displayed answer by their rules alone.
    bool GetTabStop(const LigneDocument& ligne, int numero) const;
    // The same for the column at a displayed position.
    bool isTabStop(int position, const LigneDocument& ligne) const;
    // How many lines a page moves with this many rows.
    int pageSize() const { return rows_ - 1 < kPageLines ? rows_ - 1 : kPageLines; }

private:
    int nextVisible(int line) const;
    int previousVisible(int line) const;
    int lastVisible() const;
    ScreenChange moveTo(int line, bool extend);
    ScreenChange page(bool down, bool extend);
    ScreenChange moveAcross(bool right);
    void fillFrom(int row, int line);
    void fitPosition();
    void select(int first, int last, ScreenChange& change);
    void extendTo(int line, ScreenChange& change);

    LineStore& store_;
    const std::vector<ColumnDescription>& columns_;
    std::vector<DisplayedColumn> displayed_;
    std::vector<int> map_; // index 0 unused
    int rows_ = kMinRows;
    int row_ = 1;
    int position_ = 0;
    bool appendAllowed_ = true;
    TabStopRules rules_;
    int selFirst_ = 0;
    int selLast_ = 0;
    int anchor_ = 0;
};

} // namespace body
