#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <optional>
#include <utility>

namespace platformloader {
class LazyLibrary;
}

// Barcodes of data items. An item's description is "style", or
// "style;orientation;text": orientation 0 normal, 1 turned left, 2 turned
// right, 3 upside down; text 1 when the value is written under the bars.
namespace printing {

struct BarcodeDescription {
    int style = 0;
    int orientation = 0;
    bool withText = true;
    bool operator==(const BarcodeDescription&) const = default;
};

// None for an empty description.
std::optional<BarcodeDescription> parseBarcode(const QString& description);

// The stored styles with their names, in the designer's order; a style
// not listed draws its value as plain text.
const QList<std::pair<int, QString>>& barcodeStyles();
// The library's symbology of a stored style; 0 when unknown.
int barcodeSymbology(int style);

// The barcode of `value` filling a picture of `size` device dots, the text
// in `font`; a null image when the style is unknown or the value cannot be
// encoded in it, or when zint cannot be loaded (said once per run).
QImage barcodePicture(const QString& value, const BarcodeDescription& description, const QFont& font, QSize size);

// Tests point the barcodes at another zint (an absent one); nullptr gives
// them the system's back.
void setBarcodeLibraryForTests(platformloader::LazyLibrary* library);

} // namespace printing
