/*
 * Starts from itemFont() and stretches it to the printer's character width, or takes a typewriter
 * face when there is no printer.
 */
#include "printing/drawing/PreviewFont.h"

#include "printing/drawing/ItemFont.h"
#include "printing/drawing/PrintFamily.h"
#include "printing/engine/PageDevice.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace printing {

namespace {

constexpr double kLayoutDpi = 96;

} // namespace

QFont previewFont(const LayoutItem& item, int dpi, const PageDevice& printer)
{
    QFont font = itemFont(item, dpi);
    if (!printer.isPrinter()) {
        font.setFamily(printFamily(QStringLiteral("Courier New")));
        font.setStyleHint(QFont::TypeWriter);
        return font;
    }
    // The printer's width is scaled from 96 dpi: 8 becomes 12 at 144 dpi, and against an own width
    // of 10 the stretch is 120 percent. A zero width leaves the font unstretched.
    const double wanted = printer.averageCharWidth(item) * dpi / kLayoutDpi;
    const double own = QFontMetricsF(font).averageCharWidth();
    if (wanted > 0 && own > 0)
        font.setStretch(std::clamp(int(std::lround(100 * wanted / own)), 1, 4000));
    return font;
}

} // namespace printing
