#include "printing/engine/PageDevice.h"

#include <algorithm>

namespace printing {

// Without a printer: 96 units per inch, characters about half as wide as
// the font's size and lines a fifth taller.
int PageDevice::textWidth(const LayoutItem& font, const QString& text) const
{
    const int em = std::max(1, font.fontSize) * 96 / 72;
    const int perChar = std::max(1, (em * (font.bold ? 6 : 5) + 5) / 10);
    return int(text.size()) * perChar;
}

int PageDevice::lineHeight(const LayoutItem& font) const
{
    return std::max(1, std::max(1, font.fontSize) * 96 * 6 / (72 * 5));
}

PageDevice& defaultPageDevice()
{
    static PageDevice d;
    return d;
}

} // namespace printing
