#pragma once

namespace printing {

// Set while a list is printed; cleared when the print stops or goes
// elsewhere than the screen. The preview reads it to offer printing again.
void setListPrinting(bool on);
bool listPrinting();

} // namespace printing
