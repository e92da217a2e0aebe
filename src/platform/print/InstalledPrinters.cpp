/*
 * Builds the list of printers and measures a printer's page. The list comes from the source given
 * to setPrinterSource, else from the print plugin, and the PDF printer is added last. printerPage
 * works apart from the list, on the Printer it is handed.
 */
#include "platform/print/InstalledPrinters.h"

#include "platform/print/PrintSupport.h"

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
    // An empty function falls through to the plugin, so setting one restores the system's own
    // list.
    if (source())
        return source()();
    QList<InstalledPrinter> out;
    PrintSupport* support = printSupport();
    if (!support)
        return out;
    const QString byDefault = support->defaultPrinterName();
    for (const SystemPrinter& p : support->systemPrinters())
        out.append({p.name, p.makeAndModel, QStringLiteral("CUPS:"), p.name == byDefault});
    return out;
}

} // namespace

void setPrinterSource(std::function<QList<InstalledPrinter>()> s) { source() = std::move(s); }

QList<InstalledPrinter> installedPrinters()
{
    QList<InstalledPrinter> out;
    // A queue bearing the PDF printer's name is left out, so that the name appears once.
    for (const InstalledPrinter& p : systemPrinters())
        if (!isPdfPrinter(p.name))
            out.append(p);
    out.append({pdfPrinterName(), QStringLiteral("PDF"), QStringLiteral("FILE:"), out.isEmpty()});
    return out;
}

PrinterPage printerPage(Printer& printer)
{
    PrinterPage p;
    p.dpiX = printer.device()->logicalDpiX();
    p.dpiY = printer.device()->logicalDpiY();
    const QRectF sheet = printer.paperRect();
    const QRectF printed = printer.pageRect();
    p.physicalWidth = int(std::lround(sheet.width()));
    p.physicalHeight = int(std::lround(sheet.height()));
    p.printableWidth = int(std::lround(printed.width()));
    p.printableHeight = int(std::lround(printed.height()));
    // Measured from the sheet's corner and rounded: a sheet at 0 with its printed part at 99.6
    // gives 100, where a plain int cast gives 99.
    p.offsetLeft = int(std::lround(printed.left() - sheet.left()));
    p.offsetTop = int(std::lround(printed.top() - sheet.top()));
    return p;
}

} // namespace platformprint
