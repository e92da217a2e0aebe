/*
 * Edits the list of displayed columns in place: adding, removing, moving and resizing. Each
 * function checks its request first and returns before touching the layout when it cannot apply.
 * Positions are zero-based indexes into the vector, while a column's number tells what it shows
 * and cannot be added twice.
 */
#include "documents/editor/ColumnEdits.h"

#include <algorithm>

namespace body {

bool isDisplayed(const ColumnLayout& layout, int numero)
{
    return std::any_of(layout.columns.begin(), layout.columns.end(),
                       [numero](const DisplayedColumn& c) { return c.numero == numero; });
}

AddColumn addColumn(ColumnLayout& layout, int position, int numero, int width)
{
    if (isDisplayed(layout, numero))
        return AddColumn::AlreadyShown;
    if (int(layout.columns.size()) >= kMaxDisplayedColumns)
        return AddColumn::Full;
    DisplayedColumn c;
    c.numero = numero;
    c.width = std::max(width, minimumWidth(numero));
    // Position -1 gives index 0, and a position past the end appends.
    const int at = std::clamp(position + 1, 0, int(layout.columns.size()));
    layout.columns.insert(layout.columns.begin() + at, c);
    return AddColumn::Added;
}

bool removeColumn(ColumnLayout& layout, int position)
{
    if (layout.columns.size() <= 1 || position < 0 || position >= int(layout.columns.size()))
        return false;
    layout.columns.erase(layout.columns.begin() + position);
    return true;
}

bool moveColumn(ColumnLayout& layout, int from, int to)
{
    const int n = int(layout.columns.size());
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return false;
    const DisplayedColumn c = layout.columns[size_t(from)];
    layout.columns.erase(layout.columns.begin() + from);
    // The index counts after the erase: moving 0 to 2 in A B C gives B C A.
    layout.columns.insert(layout.columns.begin() + to, c);
    return true;
}

bool resizeBorder(ColumnLayout& layout, int position, int width)
{
    if (position < 0 || position + 1 >= int(layout.columns.size()))
        return false;
    DisplayedColumn& left = layout.columns[size_t(position)];
    DisplayedColumn& right = layout.columns[size_t(position + 1)];
    const int both = left.width + right.width;
    const int lowest = minimumWidth(left);
    const int highest = both - minimumWidth(right);
    // The clamp below needs its low bound not above its high one.
    if (highest < lowest)
        return false;
    // With widths 100 and 80 and minimums of 35, asking for 170 gives 145 on the left and 35 on
    // the right.
    const int w = std::clamp(width, lowest, highest);
    if (w == left.width)
        return false;
    left.width = w;
    right.width = both - w;
    return true;
}

} // namespace body
