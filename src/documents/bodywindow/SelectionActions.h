#pragma once

namespace body {

// F10, Ctrl+Del and Del on selected lines: once the question is answered
// Oui, the lines go with their blocks, the selection is dropped and the
// cursor stands on the first remaining line at its start.
void installSelectionActions();

} // namespace body
