/*
 * Adds or removes the progress column in the caller's layout, looking columns up by number rather
 * than position; progressAdded carries the memory of an automatic addition from one call to the
 * next.
 */
#include "documents/editor/ProgressColumn.h"

#include "documents/editor/ColumnEdits.h"
#include "documents/editor/LineStore.h"

#include <algorithm>

namespace body {

namespace {

constexpr int kQuantityColumn = 14;

int positionOf(const ColumnLayout& layout, int numero)
{
    const auto& c = layout.columns;
    const auto it = std::find_if(c.begin(), c.end(), [numero](const DisplayedColumn& d) { return d.numero == numero; });
    return it == c.end() ? -1 : int(it - c.begin());
}

} // namespace

bool billsProgress(const LineStore& store)
{
    const auto& lines = store.lines();
    return std::any_of(lines.begin(), lines.end(), [](const LigneDocument& l) { return l.QteOrig != 0 || l.PvOrig != 0; });
}

bool followProgress(ColumnLayout& layout, bool progress, int width)
{
    const int shown = positionOf(layout, kProgressColumn);
    if (progress && shown < 0 && layout.numero == 0) {
        const int quantity = positionOf(layout, kQuantityColumn);
        // Without a quantity column, the new one goes after the last column shown.
        const int after = quantity >= 0 ? quantity : int(layout.columns.size()) - 1;
        // Set only when the addition succeeded, because the removal below relies on it: a column
        // that was not added here stays in place.
        layout.progressAdded = addColumn(layout, after, kProgressColumn, width) == AddColumn::Added;
        return layout.progressAdded;
    }
    if (!progress && shown >= 0 && layout.progressAdded) {
        layout.progressAdded = false;
        return removeColumn(layout, shown);
    }
    return false;
}

} // namespace body
