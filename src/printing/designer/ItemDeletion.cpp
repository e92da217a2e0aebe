/*
 * Deletes the selected items under a single undo snapshot, ignoring repeated and out-of-range
 * numbers.
 */
#include "printing/designer/ItemDeletion.h"

#include "printing/designer/FormulaEdit.h"

#include <algorithm>
#include <functional>

namespace printing::designer {

void deleteSelection(DesignerState& state)
{
    QList<int> doomed;
    for (const int i : std::as_const(state.selection))
        if (i >= 0 && i < state.layout.items.size() && !doomed.contains(i))
            doomed << i;
    if (doomed.isEmpty())
        return;
    takeSnapshot(state);
    // Highest first, because each deletion packs the list: removing 2 before 5 would turn 5 into
    // 4.
    std::sort(doomed.begin(), doomed.end(), std::greater<>());
    for (const int i : std::as_const(doomed))
        deleteItem(state, i);
    state.selection.clear();
    state.modified = true;
}

} // namespace printing::designer
