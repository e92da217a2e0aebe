/*
 * Answers the engine's questions on page size and text in layout units, from a printer made on
 * first need. Text is measured at the device's resolution, then divided by the scale. Page and
 * font measures are cached until release(), and creating a printer drops those taken without one.
 */
#include "printing/drawing/PrinterPages.h"

#include "platform/print/InstalledPrinters.h"
#include "platform/print/PrintSupport.h"
#include "printing/drawing/ItemFont.h"

#include <cmath>

namespace printing {

namespace {

constexpr qreal kPageLayoutDpi = 96;

} // namespace

PrinterPages::PrinterPages(Factory factory) : factory_(std::move(factory)) {}

platformprint::Printer* PrinterPages::printer() const
{
    // A failed attempt is not remembered, so the next call tries again: the factory first, then
    // the print plugin.
    if (!printer_) {
        std::unique_ptr<platformprint::Printer> made = factory_ ? factory_() : nullptr;
        if (!made)
            if (platformprint::PrintSupport* support = platformprint::printSupport())
                made = support->makePrinter(true);
        // Without a printer the device-less measures stay until released.
        if (made) {
            printer_ = std::move(made);
            metrics_.clear();
            page_.reset();
        }
    }
    return printer_.get();
}

qreal PrinterPages::scaleX() const
{
    platformprint::Printer* p = printer();
    // A 600 dpi printer gives 600 / 96 = 6.25 device units for one layout unit.
    return p ? p->device()->logicalDpiX() / kPageLayoutDpi : 1;
}

qreal PrinterPages::scaleY() const
{
    platformprint::Printer* p = printer();
    return p ? p->device()->logicalDpiY() / kPageLayoutDpi : 1;
}

// Measured once a printer: the printer's page, less the user's margins.
const PageMetrics& PrinterPages::page() const
{
    if (!page_) {
        platformprint::Printer* p = printer();
        PageMetrics m = p ? measuredMetrics(platformprint::printerPage(*p)) : deviceLessMetrics();
        if (margins)
            if (const std::optional<std::array<double, 4>> mm = margins())
                applyMargins(m, *mm);
        // Kept with the margins already taken off, so margins changed by the user count only after
        // a release.
        page_ = m;
    }
    return *page_;
}

int PrinterPages::pageWidth() const { return page().pageWidth; }
int PrinterPages::pageHeight() const { return page().pageHeight; }
int PrinterPages::leftMargin() const { return int(std::lround(page().marginLeft * page().ratioX)); }
int PrinterPages::topMargin() const { return int(std::lround(page().marginTop * page().ratioY)); }

const FaceMetrics& PrinterPages::metrics(const LayoutItem& font) const
{
    // Arial at size 10 in bold gives "Arial|10b--"; fonts differing in any of these five
    // properties are measured apart.
    const QString key = font.fontName + QLatin1Char('|') + QString::number(font.fontSize)
                        + QLatin1Char(font.bold ? 'b' : '-') + QLatin1Char(font.italic ? 'i' : '-')
                        + QLatin1Char(font.underline ? 'u' : '-');
    // Made first: a new printer empties the cache.
    platformprint::Printer* p = printer();
    const QPaintDevice* device = p ? p->device() : nullptr;
    std::shared_ptr<FaceMetrics>& face = metrics_[key];
    if (!face)
        face = std::make_shared<FaceMetrics>(itemFont(font, device ? device->logicalDpiY() : int(kPageLayoutDpi)), device);
    return *face;
}

int PrinterPages::textWidth(const LayoutItem& font, const QString& text) const
{
    // Rounded up so that the reserved width is not short: at a scale of 6.25, 101 device units
    // make 16.16 and return 17.
    return int(std::ceil(metrics(font).width(text) / scaleX()));
}

int PrinterPages::lineHeight(const LayoutItem& font) const
{
    return std::max(1, int(std::ceil(metrics(font).metrics().height() / scaleY())));
}

double PrinterPages::averageCharWidth(const LayoutItem& font) const
{
    // The faces come from the font database and not from the printer, so release() leaves them. An
    // unknown face answers 0 instead of the width of a substitute.
    if (!faces_)
        faces_ = printerFaces();
    if (!faces_->knows(font.fontName))
        return 0;
    return metrics(font).metrics().averageCharWidth() / scaleX();
}

void PrinterPages::release()
{
    // The hook runs while the printer still exists, since its user may have a painter open on it.
    // The font measures were made on its device and go before it too.
    if (beforeRelease)
        beforeRelease();
    metrics_.clear();
    page_.reset();
    printer_.reset();
}

} // namespace printing
