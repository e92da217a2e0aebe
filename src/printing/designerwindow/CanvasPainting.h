#pragma once

#include "printing/drawing/BlockPainter.h"
#include "printing/layouts/Layout.h"

class QPainter;

// The canvas shows the items as the print engine draws them, so that what
// is designed is what prints.
namespace designer_canvas {

// Draws every item of a layout on a painter (in layout units), in item
// order so that the last one lies on top. Data items show their text (a
// formula its expression when it has no text). Pictures are read once.
class ItemPainter {
public:
    void draw(QPainter& painter, const printing::Layout& layout, int width);

private:
    printing::BlockPainter blocks_;
};

// The mark of a selected item: a frame round it; a line gets a thin line
// two units inside its ends. The layout's origin is at `origin`.
void drawSelectionMark(QPainter& painter, const printing::LayoutItem& item, QPoint origin);

} // namespace designer_canvas
