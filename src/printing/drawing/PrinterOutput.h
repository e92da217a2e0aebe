#pragma once

#include "printing/drawing/PaintedOutput.h"
#include "printing/drawing/PdfFile.h"
#include "printing/drawing/PrinterPages.h"
#include "printing/printers/PrinterSettings.h"

#include <QPainter>

namespace printing {

// The graphic printer output ("I"): one printer document per edition, one
// printer page per page, blocks drawn by the block painter.
class PrinterOutput : public PaintedOutput {
public:
    explicit PrinterOutput(PrinterPages::Factory factory = {});
    ~PrinterOutput() override;
    bool startDocument(PrintEngine& engine) override;
    bool startPage(PrintEngine& engine) override;
    bool endPage(PrintEngine& engine) override;
    void endDocument(PrintEngine& engine) override;
    void abort() override;
    PageDevice* pageDevice() override { return &pages_; }

    // The printer of the running edition, made when first needed; null
    // without the print plugin.
    platformprint::Printer* printer() { return pages_.printer(); }
    // True while the chosen printer is the PDF printer: each edition then
    // asks its file.
    std::function<bool()> toFile;

private:
    void close();

    PrinterPages pages_;
    PdfFile file_;
    QPainter painter_;
    bool firstPage_ = true;
};

// Plugs the graphic printer into the engine.
void installPrinterOutput();

// The printer of the editions: the one chosen, else the default one. The
// installed printers are read at the first need (reading them loads the
// print plugin and asks cups); the start asks once its window is shown, so
// that the settings' list of printers is written each session.
PrinterEntry editionPrinter();
void readInstalledPrinters();
void setEditionPrinter(const PrinterEntry& printer);
// A printer set as that one, for every graphic print (documents and lists);
// null without the print plugin.
std::unique_ptr<platformprint::Printer> makeEditionPrinter();
// The PDF printer writes into a file each print asks for.
bool editionPrinterIsPdf();

} // namespace printing
