#pragma once

class QWidget;

namespace grid {

class Scroll;

// A grid has no horizontal scroll: columns past its right edge could be
// neither seen nor typed into. The window is widened for them within the
// screen's available width; what still does not fit is taken from the
// columns whose width is not fixed, in proportion to what each has beyond
// its short title.
void fitColumnsToWindow(Scroll& grid, QWidget* form);

} // namespace grid
