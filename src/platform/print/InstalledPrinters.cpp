#include "platform/print/InstalledPrinters.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace platformprint {

namespace {

std::function<QList<InstalledPrinter>()>& source()
{
    static std::function<QList<InstalledPrinter>()> s;
    return s;
}

QList<InstalledPrinter> systemPrinters()
{
    if (source())
        return source()();
    QList<InstalledPrinter> out;
    const QString byDefault = QPrinterInfo::defaultPrinterName();
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        out.append({info.printerName(), info.makeAndModel(), QStringLiteral("CUPS:"), info.printerName() == byDefault});
    return out;
}

} // namespace

void setPrinterSource(std::function<QList<InstalledPrinter>()> s) { source() = std::move(s); }

QList<InstalledPrinter> installedPrinters()
{
    QList<InstalledPrinter> out;
    for (const InstalledPrinter& p : systemPrinters())
        if (!isPdfPrinter(p.name))
            out.append(p);
    out.append({pdfPrinterName(), QStringLiteral("PDF"), QStringLiteral("FILE:"), out.isEmpty()});
    return out;
}

PrinterPage printerPage(const QPrinter& printer)
{
    PrinterPage p;
    p.dpiX = printer.logicalDpiX();
    p.dpiY = printer.logicalDpiY();
    const QRectF sheet = printer.paperRect(QPrinter::DevicePixel);
    const QRectF printed = printer.pageRect(QPrinter::DevicePixel);
    p.physicalWidth = int(std::lround(sheet.width()));
    p.physicalHeight = int(std::lround(sheet.height()));
    p.printableWidth = int(std::lround(printed.width()));
    p.printableHeight = int(std::lround(printed.height()));
    p.offsetLeft = int(std::lround(printed.left() - sheet.left()));
    p.offsetTop = int(std::lround(printed.top() - sheet.top()));
    return p;
}

} // namespace platformprint
