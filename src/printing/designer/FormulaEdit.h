#pragma once

#include "printing/designer/DesignerState.h"

#include <QPoint>

// Items of the canvas under the pointer, and the formula editor's answer
// applied to a formula item.
namespace printing::designer {

// A frame is hit only this close to its border.
inline constexpr int kFrameHitBand = 5;

// The topmost item under `point` (layout units): the last one drawn
// first; -1 when none.
int hitItem(const Layout& layout, QPoint point);

enum class FormulaChange { None, Replaced, Deleted };

// The validated text of the editor for formula item `index`: an empty
// text (line breaks at its end left out) deletes the item and packs the
// others, another text replaces the expression. The layout is marked
// modified when it changed.
FormulaChange applyFormula(DesignerState& state, int index, const QString& text);

// Removes item `index`; the selection drops it and follows the packing.
void deleteItem(DesignerState& state, int index);

} // namespace printing::designer
