#pragma once

#include "printing/layouts/Layout.h"

class QPainter;

// The canvas shows the items as the print engine draws them, so that what
// is designed is what prints.
namespace designer_canvas {

// Every item of `layout` on `painter` (in layout units), in item order so
// that the last one lies on top, within `width` units across. Data items
// show their text (a formula its expression when it has no text).
void drawItems(QPainter& painter, const printing::Layout& layout, int width);

// The mark of a selected item: a frame round it; a line gets a thin line
// two units inside its ends.
void drawSelectionMark(QPainter& painter, const printing::LayoutItem& item);

} // namespace designer_canvas
