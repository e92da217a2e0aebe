#pragma once

#include "printing/layouts/Layout.h"

#include <QStringList>

// A standard layout kept as readable text with the program's sources and
// compiled by the build into the template layout table. Sections stand alone
// on their line; the others hold "key=value" lines (blank lines and lines
// starting with ";" skipped; yes/no values: "yes", "true" or the settings' yes forms):
//   [Layout]  type, number, name, modifiable, labels, orientation, labelWidth,
//             labelHeight, labelGapAcross, labelGapDown, labelsAcross, sortOrder
//   [Script]  every line up to the next section
//   [Block]   name, short, height, atBottom, breakBefore, breakAfter, hidden, empty
//   [Item]    kind (image, frame, line, text, heading, formula, field or a
//             number), rect (left,top,right,bottom), text, font, size, bold,
//             italic, underline, fill, colour, format, name, heading, align
//             (left, centre, right), singleLine, flags, lineWidth, valueFlags,
//             image (a file beside the text), expression, barcode, currency
// Blocks follow one another down the page in the order given.
namespace printing {

// `folder` finds the pictures of image items. Faults are added as
// "line n: ..." texts.
Layout parseLayoutText(const QString& text, const QString& folder, QStringList& faults);

} // namespace printing
