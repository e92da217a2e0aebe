#pragma once

namespace body {

// F9 and Shift+F9 in the body window: a line or a continuation line is
// inserted and the grid drawn again; a refused insertion beeps.
void installLineActions();

} // namespace body
