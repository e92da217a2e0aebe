#pragma once

namespace body {

// The side forms of the body: the designation window (F4 in the
// designation), the line information (F5), the survey of a line (F8) and
// of the document (Ctrl+F8), the import (F11), the search window (Ctrl+R)
// and the spelling check (Ctrl+F11).
void installSideForms();

} // namespace body
