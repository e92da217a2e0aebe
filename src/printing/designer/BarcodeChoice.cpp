#include "printing/designer/BarcodeChoice.h"

namespace printing::designer {

QString barcodeText(int style, int orientation, bool withText)
{
    if (style <= 0)
        return {};
    return QStringLiteral("%1;%2;%3").arg(style).arg(orientation).arg(withText ? 1 : 0);
}

int requiredCharacters(int style)
{
    // The stored numbers of EAN 13, EAN 8, UPC A and UPC E.
    switch (style) {
    case 5:
        return 12;
    case 6:
        return 7;
    case 7:
        return 11;
    case 8:
        return 6;
    default:
        return 0;
    }
}

} // namespace printing::designer
