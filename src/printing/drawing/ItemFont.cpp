/*
 * Builds a QFont sized in device pixels from a layout item.
 */
#include "printing/drawing/ItemFont.h"

#include "printing/drawing/PrintFamily.h"

#include <algorithm>

namespace printing {

QFont itemFont(const LayoutItem& item, int dpi)
{
    QFont font = printFont(item.fontName);
    // At 600 dpi a size of 10 gives 6000 / 72 = 83 pixels; Qt refuses a pixel size below 1.
    font.setPixelSize(std::max(1, dpi * item.fontSize / 72));
    font.setWeight(item.bold ? QFont::Bold : QFont::Normal);
    font.setItalic(item.italic);
    font.setUnderline(item.underline);
    return font;
}

} // namespace printing
