#pragma once

#include "platform/print/Printer.h"

#include <QPrinter>

#include <memory>

// A Qt printer as the program's Printer. Header-only: the plugin and the
// tests, which link Qt's printing module, use it; the program never
// includes it.
namespace platformprint {

class QtPrinter : public Printer {
public:
    // Owns the printer.
    explicit QtPrinter(std::unique_ptr<QPrinter> printer) : owned_(std::move(printer)), printer_(owned_.get()) {}
    // Borrows it.
    explicit QtPrinter(QPrinter* printer) : printer_(printer) {}

    QPagedPaintDevice* device() override { return printer_; }
    QString printerName() const override { return printer_->printerName(); }
    void setPrinterName(const QString& name) override { printer_->setPrinterName(name); }
    void setPdfOutput() override
    {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setPageSize(QPageSize(QPageSize::A4));
    }
    void setOutputFileName(const QString& file) override { printer_->setOutputFileName(file); }
    void setDocName(const QString& name) override { printer_->setDocName(name); }
    QRectF paperRect() const override { return printer_->paperRect(QPrinter::DevicePixel); }
    QRectF pageRect() const override { return printer_->pageRect(QPrinter::DevicePixel); }
    bool abort() override { return printer_->abort(); }
    QPrinter* qtPrinter() override { return printer_; }

private:
    std::unique_ptr<QPrinter> owned_;
    QPrinter* printer_;
};

// For factories that make a QPrinter.
inline std::unique_ptr<Printer> wrap(std::unique_ptr<QPrinter> printer)
{
    return std::make_unique<QtPrinter>(std::move(printer));
}

} // namespace platformprint
