#pragma once

#include "documents/editor/ColumnLayout.h"

namespace body {

class LineStore;

// An invoice billed against its estimate: a line keeps the estimate's
// quantity or price, the figures its progress is worked out from.
bool billsProgress(const LineStore& store);

// On the standard layout the progress column stands after the quantity
// while the invoice bills progress (the user had to add it from a title's
// menu) and goes again when the next one does not; a layout the user saved
// shows what it holds. True when the displayed columns changed; `width` is
// the column's own.
bool followProgress(ColumnLayout& layout, bool progress, int width);

} // namespace body
