#pragma once

#include "printing/Edition.h"
#include "printing/ListPages.h"

namespace printing {

// The least engine: reads the layout, tells the requesting form (0 before
// any value, 1 at the start, 5 after the last), lays the list's records out
// and sends the pages to the output once per copy.
bool runEdition(Edition& edition);

Output& output();

} // namespace printing
