#pragma once

#include "documents/editor/CellPaint.h"
#include "documents/editor/ColumnLayout.h"
#include "documents/editor/TextMeasure.h"

#include <set>
#include <vector>

namespace body {

class LineStore;

// Sets the `least` width of each displayed figure column to what its widest
// text over the lines of `store` needs: the text, the cell's margins and
// insets, the rule on its right. A figure cut on the left reads as another
// figure ("l57,58" for 157,58).
void measureValueWidths(ColumnLayout& layout, const std::vector<ColumnDescription>& columns, const LineStore& store,
                        const PaintContext& context, const TextMeasure& measure);

// The same for lines 'lignes' (numbers in the store) just changed: a
// `least` only grows. True when a column is now narrower than its values.
bool widenForLines(ColumnLayout& layout, const std::vector<ColumnDescription>& columns, const LineStore& store,
                   const std::set<int>& lignes, const PaintContext& context, const TextMeasure& measure);

} // namespace body
