#pragma once

#include <QPagedPaintDevice>
#include <QRectF>
#include <QString>

class QPrinter;

// A printer as the program paints on it. Qt's printing module stays in the
// print plugin, loaded at the first print: every member here is inline or
// pure, so the program needs none of that module's symbols.
namespace platformprint {

class Printer {
public:
    virtual ~Printer() = default;
    // What is painted on; newPage() starts the next sheet.
    virtual QPagedPaintDevice* device() = 0;
    virtual QString printerName() const = 0;
    virtual void setPrinterName(const QString& name) = 0;
    // Writes a PDF file instead of printing (A4).
    virtual void setPdfOutput() = 0;
    virtual void setOutputFileName(const QString& file) = 0;
    virtual void setDocName(const QString& name) = 0;
    // The whole sheet and the printed part, in device pixels.
    virtual QRectF paperRect() const = 0;
    virtual QRectF pageRect() const = 0;
    virtual bool abort() = 0;
    // The Qt printer behind, for the plugin's dialogs.
    virtual QPrinter* qtPrinter() = 0;
};

} // namespace platformprint
