#pragma once

#include "platform/print/PdfPrinter.h"
#include "platform/print/PrinterPage.h"
#include "platform/print/Printer.h"

#include <QList>
#include <QString>

#include <functional>

// The printers of the system (CUPS queues), and what a printer tells of its
// page.
namespace platformprint {

struct InstalledPrinter {
    QString name;
    QString driver;             // make and model
    QString port;               // "CUPS:" for a queue
    bool isDefault = false;
};

// The system's printers, then the program's own PDF printer, which is the
// default where the system has no printer: an estimate can always go to a
// file. Without the print plugin, the PDF printer alone.
QList<InstalledPrinter> installedPrinters();
// Tests give their own list of system printers.
void setPrinterSource(std::function<QList<InstalledPrinter>()> source);

PrinterPage printerPage(Printer& printer);

} // namespace platformprint
