#pragma once

#include <QString>

// Markers the value formatter puts before a value: the correction marker,
// followed by one character of code n, right-aligns the text n digit
// widths before the item's right edge; the image marker makes the value an
// image file's name.
namespace printing {

inline QString correctionMarker() { return QStringLiteral(" CORR "); }
inline QString imageMarker() { return QStringLiteral(" IMGF "); }

} // namespace printing
