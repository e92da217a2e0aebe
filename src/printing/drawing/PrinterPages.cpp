#include "printing/drawing/PrinterPages.h"

#include "printing/drawing/ItemFont.h"

#include <cmath>

namespace printing {

namespace {

constexpr qreal kLayoutDpi = 96;

} // namespace

PrinterPages::PrinterPages(Factory factory) : factory_(std::move(factory)) {}

QPrinter& PrinterPages::printer() const
{
    if (!printer_) {
        printer_ = factory_ ? factory_() : nullptr;
        if (!printer_)
            printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        metrics_.clear();
    }
    return *printer_;
}

qreal PrinterPages::scaleX() const { return printer().logicalDpiX() / kLayoutDpi; }
qreal PrinterPages::scaleY() const { return printer().logicalDpiY() / kLayoutDpi; }

int PrinterPages::pageWidth() const
{
    return int(printer().pageRect(QPrinter::DevicePixel).width() / scaleX());
}

int PrinterPages::pageHeight() const
{
    return int(printer().pageRect(QPrinter::DevicePixel).height() / scaleY());
}

const FaceMetrics& PrinterPages::metrics(const LayoutItem& font) const
{
    const QString key = font.fontName + QLatin1Char('|') + QString::number(font.fontSize)
                        + QLatin1Char(font.bold ? 'b' : '-') + QLatin1Char(font.italic ? 'i' : '-')
                        + QLatin1Char(font.underline ? 'u' : '-');
    std::shared_ptr<FaceMetrics>& face = metrics_[key];
    if (!face)
        face = std::make_shared<FaceMetrics>(itemFont(font, printer().logicalDpiY()), &printer());
    return *face;
}

int PrinterPages::textWidth(const LayoutItem& font, const QString& text) const
{
    return int(std::ceil(metrics(font).width(text) / scaleX()));
}

int PrinterPages::lineHeight(const LayoutItem& font) const
{
    return std::max(1, int(std::ceil(metrics(font).metrics().height() / scaleY())));
}

void PrinterPages::release()
{
    if (beforeRelease)
        beforeRelease();
    metrics_.clear();
    printer_.reset();
}

} // namespace printing
