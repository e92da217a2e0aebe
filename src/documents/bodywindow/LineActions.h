#pragma once

namespace body {

// The line operations of the body window: F9, Shift+F9 and Ctrl+F9 insert
// a line, Ctrl+T, Ctrl+S and Ctrl+O a section, a sub-section or a subtotal,
// F10 deletes the current line with its block; the grid is drawn again. A
// refused operation beeps. F10 under a selection is left to whoever handles
// the selection.
void installLineActions();

} // namespace body
