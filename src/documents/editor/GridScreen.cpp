/*
 * Maps the visible lines of the store onto screen rows and reports, after a move, which rows must
 * be painted again. Line and row numbers start at 1, and 0 stands for no line. A move finds its
 * target with the visibility searches, then goes through moveTo, which only shifts the cursor when
 * the line is already shown, or through place, which lays the map out again and compares it with
 * the old one. The cursor column is then fitted to the tab stops of the new line, and selection
 * changes add their rows to the same report.
 */
#include "documents/editor/GridScreen.h"

#include "documents/editor/StoredLines.h"

#include <algorithm>

namespace body {

// Row 0 means no row and is dropped, so callers may pass it without testing; a row already listed
// is not added twice.
void ScreenChange::touch(int row)
{
    if (row > 0 && std::find(rows.begin(), rows.end(), row) == rows.end())
        rows.push_back(row);
}

namespace {

// How the new screen follows from the old one: a shift of the rows that
// stayed, and the rows to paint again.
ScreenChange compare(const std::vector<int>& before, int oldRow, const std::vector<int>& after, int newRow)
{
    ScreenChange c;
    const int rows = int(after.size()) - 1;
    if (int(before.size()) != int(after.size())) {
        c.full = true;
        return c;
    }
    int shift = rows; // none found
    if (before == after) {
        shift = 0;
    } else {
        for (int k = 1; k < rows && shift == rows; ++k) {
            if (after[1] != 0 && before[size_t(1 + k)] == after[1])
                shift = k;
            else if (before[1] != 0 && after[size_t(1 + k)] == before[1])
                shift = -k;
        }
        // One matching line proves little when lines were inserted or hidden in between, so every
        // row that had a counterpart on the old screen must agree, or the whole grid is painted.
        if (shift != rows) {
            for (int r = 1; r <= rows; ++r) {
                const int from = r + shift;
                if (from >= 1 && from <= rows && before[size_t(from)] != after[size_t(r)]) {
                    shift = rows;
                    break;
                }
            }
        }
    }
    if (shift == rows) {
        c.full = true;
        return c;
    }
    c.scroll = shift;
    for (int r = 1; r <= rows; ++r) {
        const int from = r + shift;
        if (from < 1 || from > rows)
            c.touch(r);
    }
    // The old cursor row is named by where the shift has carried it; if it left the screen, 0 is
    // passed and ignored.
    c.touch(oldRow - shift >= 1 && oldRow - shift <= rows ? oldRow - shift : 0);
    c.touch(newRow);
    return c;
}

} // namespace

GridScreen::GridScreen(LineStore& store, const std::vector<ColumnDescription>& columns)
    : store_(store), columns_(columns), map_(size_t(kMinRows + 1), 0)
{
}

int GridScreen::lineAt(int row) const
{
    return row >= 1 && row <= rows_ ? map_[size_t(row)] : 0;
}

int GridScreen::rowOf(int line) const
{
    if (line <= 0)
        return 0;
    for (int r = 1; r <= rows_; ++r)
        if (map_[size_t(r)] == line)
            return r;
    return 0;
}

int GridScreen::currentColumn() const
{
    return position_ >= 0 && position_ < int(displayed_.size()) ? displayed_[size_t(position_)].numero : 0;
}

int GridScreen::nextVisible(int line) const
{
    for (int i = std::max(line + 1, 1); i <= store_.count(); ++i)
        if (store_.isVisible(i))
            return i;
    return 0;
}

int GridScreen::previousVisible(int line) const
{
    for (int i = std::min(line - 1, store_.count()); i >= 1; --i)
        if (store_.isVisible(i))
            return i;
    return 0;
}

int GridScreen::lastVisible() const { return previousVisible(store_.count() + 1); }

void GridScreen::fillFrom(int row, int line)
{
    std::fill(map_.begin(), map_.end(), 0);
    map_[size_t(row)] = line;
    for (int r = row - 1; r >= 1; --r)
        map_[size_t(r)] = previousVisible(map_[size_t(r + 1)]);
    // Past the last line the 0 has to be carried down explicitly, since nextVisible(0) would start
    // again at the first visible line. previousVisible(0) already gives 0, so the upward loop
    // needs no such test.
    for (int r = row + 1; r <= rows_; ++r)
        map_[size_t(r)] = map_[size_t(r - 1)] ? nextVisible(map_[size_t(r - 1)]) : 0;
}

ScreenChange GridScreen::place(int line, int row)
{
    const std::vector<int> before = map_;
    const int oldRow = row_;
    int cible = line;
    if (cible > store_.count())
        cible = store_.count();
    if (cible >= 1 && !store_.isVisible(cible))
        cible = previousVisible(cible) ? previousVisible(cible) : nextVisible(cible);
    if (cible <= 0) {
        std::fill(map_.begin(), map_.end(), 0);
        row_ = 1;
        return compare(before, oldRow, map_, row_);
    }
    // As far as the lines above allow, and no empty rows below while
    // lines above could fill them.
    int above = 0;
    for (int l = cible; above < rows_ - 1 && (l = previousVisible(l)) != 0;)
        ++above;
    int below = 0;
    for (int l = cible; below < rows_ - 1 && (l = nextVisible(l)) != 0;)
        ++below;
    row = std::clamp(row, 1, rows_);
    row = std::min(row, above + 1);
    row = std::max(row, std::min(rows_ - below, above + 1));
    fillFrom(row, cible);
    row_ = row;
    store_.OpereLigne(kRead, cible);
    fitPosition();
    return compare(before, oldRow, map_, row_);
}

ScreenChange GridScreen::showFirst()
{
    ScreenChange c = place(nextVisible(0), 1);
    c.full = true;
    return c;
}

void GridScreen::reset()
{
    std::fill(map_.begin(), map_.end(), 0);
    row_ = 1;
    position_ = 0;
    selFirst_ = selLast_ = anchor_ = 0;
}

ScreenChange GridScreen::setRows(int rows)
{
    // Read before the map is cleared, because currentLine looks the line up in the map.
    const int line = currentLine();
    const int row = row_;
    rows_ = std::max(rows, kMinRows);
    map_.assign(size_t(rows_ + 1), 0);
    ScreenChange c = place(line ? line : nextVisible(0), std::min(row, rows_));
    c.full = true;
    return c;
}

// Takes the cursor to a line with as little repainting as possible: a line already shown costs two
// rows, while one off screen comes in at the bottom when moving down and at the top when moving
// up. A plain move to another line drops the selection.
ScreenChange GridScreen::moveTo(int line, bool extend)
{
    const int from = currentLine();
    ScreenChange c;
    if (line <= 0 || line == from) {
        c = ScreenChange();
    } else if (const int r = rowOf(line)) {
        const int oldRow = row_;
        row_ = r;
        store_.OpereLigne(kRead, line);
        fitPosition();
        c.touch(oldRow);
        c.touch(row_);
    } else {
        c = place(line, line > from ? rows_ : 1);
    }
    if (extend)
        extendTo(currentLine(), c);
    else if (hasSelection() && line > 0 && line != from)
        select(0, 0, c);
    return c;
}

ScreenChange GridScreen::moveDown(bool extend)
{
    int next = nextVisible(currentLine());
    bool appended = false;
    // A line is appended only when no visible line follows and the store is not empty, never while
    // extending a selection. It counts as appended only if the display shows it; otherwise next
    // stays 0 and the cursor does not move.
    if (next == 0 && appendAllowed_ && !extend && store_.count() > 0) {
        store_.OpereLigne(kInsertAfter, store_.count());
        next = nextVisible(currentLine());
        appended = next != 0;
    }
    ScreenChange c = moveTo(next, extend);
    c.appended = appended;
    return c;
}

ScreenChange GridScreen::moveUp(bool extend) { return moveTo(previousVisible(currentLine()), extend); }

ScreenChange GridScreen::pageDown(bool extend) { return page(true, extend); }

ScreenChange GridScreen::pageUp(bool extend) { return page(false, extend); }

ScreenChange GridScreen::page(bool down, bool extend)
{
    int target = currentLine();
    for (int i = 0, l = 0; i < pageSize() && (l = down ? nextVisible(target) : previousVisible(target)) != 0; ++i)
        target = l;
    if (target == currentLine())
        return {};
    const int from = currentLine();
    // Down to a line already shown above blank rows, the screen stays.
    ScreenChange c = down && rowOf(target) && lineAt(rows_) == 0 ? moveTo(target, false) : place(target, row_);
    if (extend)
        extendTo(target, c);
    else if (hasSelection() && target != from)
        select(0, 0, c);
    return c;
}

ScreenChange GridScreen::moveHome() { return moveTo(nextVisible(0), false); }

ScreenChange GridScreen::moveEnd() { return moveTo(lastVisible(), false); }

ScreenChange GridScreen::jumpTo(int line) { return place(line, row_); }

bool GridScreen::GetTabStop(const LigneDocument& ligne, int numero) const
{
    if (numero < 1 || numero > int(columns_.size()))
        return false;
    const auto stops = [&](const DisplayedColumn& d) {
        return !d.skipped && d.numero >= 1 && d.numero <= int(columns_.size())
               && columnTakesCursor(columns_[size_t(d.numero - 1)], ligne, rules_);
    };
    const auto shown = std::find_if(displayed_.begin(), displayed_.end(),
                                    [numero](const DisplayedColumn& d) { return d.numero == numero; });
    if (shown != displayed_.end() ? stops(*shown) : columnTakesCursor(columns_[size_t(numero - 1)], ligne, rules_))
        return true;
    if (numero != kDesignationColumn)
        return false;
    // A line with no other stop still takes the cursor in its designation.
    return std::none_of(displayed_.begin(), displayed_.end(), stops);
}

bool GridScreen::isTabStop(int position, const LigneDocument& ligne) const
{
    if (position < 0 || position >= int(displayed_.size()))
        return false;
    return GetTabStop(ligne, displayed_[size_t(position)].numero);
}

// Keeps the column if the line accepts it, otherwise takes the nearest stop to the right, then the
// nearest to the left. With no stop at all the clamped position stays.
void GridScreen::fitPosition()
{
    const int n = int(displayed_.size());
    if (n == 0)
        return;
    position_ = std::clamp(position_, 0, n - 1);
    const LigneDocument& l = store_.line(currentLine());
    if (isTabStop(position_, l))
        return;
    for (int p = position_ + 1; p < n; ++p)
        if (isTabStop(p, l)) {
            position_ = p;
            return;
        }
    for (int p = position_ - 1; p >= 0; --p)
        if (isTabStop(p, l)) {
            position_ = p;
            return;
        }
}

ScreenChange GridScreen::moveRight() { return moveAcross(true); }

ScreenChange GridScreen::moveLeft() { return moveAcross(false); }

ScreenChange GridScreen::moveAcross(bool right)
{
    const LigneDocument& l = store_.line(currentLine());
    const int step = right ? 1 : -1;
    for (int p = position_ + step; p >= 0 && p < int(displayed_.size()); p += step)
        if (isTabStop(p, l)) {
            position_ = p;
            ScreenChange c;
            c.touch(row_);
            return c;
        }
    // Past the line's last stop: the first stop of the next line, or going
    // left the last of the previous one; none, the position stays.
    const int line = currentLine();
    const int saved = position_;
    // The position is set to the far edge before the line changes, because moveDown and moveUp end
    // in fitPosition, which searches from it: from position 0 it finds the first stop, from the
    // last position the last one. When no other line was reached, the saved position returns.
    position_ = right ? 0 : int(displayed_.size()) - 1;
    ScreenChange c = right ? moveDown() : moveUp();
    if (currentLine() == line)
        position_ = saved;
    else
        fitPosition();
    c.touch(row_);
    return c;
}

ScreenChange GridScreen::clickCell(int row, int position, bool newLine)
{
    int r = std::clamp(row, 1, rows_);
    // Under a last line left empty, that line is the new one.
    const bool belowLast = newLine && r > 1 && lineAt(r) == 0 && lineAt(r - 1) != 0 && lineAt(r - 1) == lastVisible()
                           && lastFilledLine(store_) >= lineAt(r - 1);
    while (r > 1 && lineAt(r) == 0)
        --r;
    if (lineAt(r) == 0)
        return {};
    position_ = std::clamp(position, 0, std::max(0, int(displayed_.size()) - 1));
    ScreenChange c = moveTo(lineAt(r), false);
    if (belowLast) {
        const ScreenChange down = moveDown(false);
        c.full = c.full || down.full;
        c.rows.insert(c.rows.end(), down.rows.begin(), down.rows.end());
        c.scroll += down.scroll;
        c.appended = c.appended || down.appended;
    }
    fitPosition();
    c.touch(row_);
    return c;
}

ScreenChange GridScreen::clickRowHeader(int row, bool extend)
{
    const int line = lineAt(std::clamp(row, 1, rows_));
    if (line == 0)
        return {};
    const int anchor = extend && anchor_ ? anchor_ : line;
    ScreenChange c = moveTo(line, false);
    anchor_ = anchor;
    select(std::min(anchor, line), std::max(anchor, line), c);
    return c;
}

ScreenChange GridScreen::selectAll()
{
    ScreenChange c;
    if (const int last = lastFilledLine(store_)) {
        anchor_ = 1;
        select(1, last, c);
    }
    return c;
}

ScreenChange GridScreen::clearSelection()
{
    ScreenChange c;
    select(0, 0, c);
    store_.OpereLigne(kRead, currentLine());
    return c;
}

void GridScreen::extendTo(int line, ScreenChange& change)
{
    if (line <= 0)
        return;
    if (!hasSelection() || anchor_ == 0)
        anchor_ = line;
    select(std::min(anchor_, line), std::max(anchor_, line), change);
}

// Replaces the selected range and keeps three things in step: the rows to repaint, the flag on the
// stored lines and the range itself. Only rows whose state changes are touched, so the comparison
// must run before the old range is overwritten. Hidden lines inside the range are flagged too, and
// a first of 0 clears everything, anchor included.
void GridScreen::select(int first, int last, ScreenChange& change)
{
    const auto inside = [](int l, int a, int b) { return a > 0 && l >= a && l <= b; };
    for (int r = 1; r <= rows_; ++r) {
        const int l = lineAt(r);
        if (l && inside(l, selFirst_, selLast_) != inside(l, first, last))
            change.touch(r);
    }
    for (int l = selFirst_; l > 0 && l <= selLast_ && l <= store_.count(); ++l)
        setSelectionne(store_.at(l), false);
    selFirst_ = first;
    selLast_ = last;
    if (first == 0)
        anchor_ = 0;
    for (int l = first; l > 0 && l <= last && l <= store_.count(); ++l)
        setSelectionne(store_.at(l), true);
}

} // namespace body
