#pragma once

#include <QString>

// What the barcode panel stores on an item, and what it tells of a type.
namespace printing::designer {

// The orientations as the panel lists them: "Normal", "Gauche", "Droite",
// "Inversé".
inline constexpr int kBarcodeOrientations = 4;

// "type;orientation;flag", or "" for "Aucun" (type 0).
QString barcodeText(int style, int orientation, bool withText);

// The characters a type needs (its check digit computed); 0 when any
// length goes, and for "Aucun".
int requiredCharacters(int style);

} // namespace printing::designer
