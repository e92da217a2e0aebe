#pragma once

#include "printing/layouts/Layout.h"

#include <QByteArray>
#include <QRect>

// The `Data` block of a stored layout: script, label-sheet settings, blocks,
// items with the bytes of their pictures, required sort order.
namespace printing {

class BinaryReader;

// The version this program writes.
inline constexpr int kLayoutVersion = 7;

// The block of version 7. Only the items meeting `page` are kept; data items
// lose their multi-line flag; pictures are read from their files (a missing
// one is stored empty). Raises 6 when a number or text does not fit.
QByteArray encodeLayout(const Layout& layout, const QRect& page);

// Reads a block of versions 3 to 7 into `layout` (type, number and name
// untouched): block tops worked out from the heights, every item marked read,
// each picture written to a new temporary file named in its item, which
// removes it once no copy of the item is left. Raises 62 on a block cut
// short.
void decodeLayout(const QByteArray& block, int version, Layout& layout);

// Reads the records of items 0 to `lastItem`, written by `version`, into
// current records: the fields a version lacks take currency 0 and barcode "".
void ConvertitRubriquesEdition(BinaryReader& file, int lastItem, QList<LayoutItem>& items, int version);

// Lets go of the layout's pictures: each file goes once no other copy of
// its item holds it. The names stay in the items.
void releasePictures(Layout& layout);

} // namespace printing
