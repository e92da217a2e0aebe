#pragma once

#include "printing/layouts/Layout.h"

#include <QFont>

namespace printing {

// The item's font on a surface of `dpi` dots per inch: its face, a
// character height of dpi x size / 72 dots, weight 700 or 400, italic and
// underline as the item says.
QFont itemFont(const LayoutItem& item, int dpi);

} // namespace printing
