#pragma once

namespace body {

// Ctrl+P, Ctrl+E, Ctrl+N and Ctrl+L in the body window: the page break, not
// printed, not included and hard line break flags toggle and the grid is
// drawn again; a refused toggle beeps.
void installFlagActions();

} // namespace body
