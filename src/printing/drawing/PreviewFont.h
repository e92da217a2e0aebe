#pragma once

#include "printing/layouts/Layout.h"

#include <QFont>

namespace printing {

class PageDevice;

// An item's font on the preview at `dpi` dots per inch. When the printer
// knows the face, the font is stretched to the printer font's average
// character width, so that the preview's lines are as long as the
// printout's; without a printer the face is "Courier".
QFont previewFont(const LayoutItem& item, int dpi, const PageDevice& printer);

} // namespace printing
