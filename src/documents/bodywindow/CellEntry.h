#pragma once

namespace body {

// Typing into the cells of the body: each value is checked and carried into
// the document before the cursor may leave its cell.
void installCellEntry();

} // namespace body
