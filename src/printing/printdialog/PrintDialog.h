#pragma once

namespace printing {

// Makes the print dialog the answer to the print requests, its progress
// face the engine's progress window, and the system's default printer the
// one the progress names.
void installPrintDialog();

} // namespace printing
