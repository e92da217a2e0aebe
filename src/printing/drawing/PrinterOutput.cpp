/*
 * Runs an edition as one painter session on a printer device: startDocument opens it, startPage
 * asks for sheets, and endDocument or abort ends it. The printer belongs to pages_, which calls
 * back here before releasing it, so that the painter and the temporary file go before their
 * device. The surface exists while a document is open, and its presence tells startPage and
 * endPage that there is one.
 */
#include "printing/drawing/PrinterOutput.h"

#include "company/files/DataDirectory.h"
#include "company/settings/EtatEdition.h"
#include "core/messages/AfficheMessage.h"
#include "platform/print/PrintSupport.h"
#include "printing/engine/PageDevice.h"

namespace printing {

PrinterOutput::PrinterOutput(PrinterPages::Factory factory) : pages_(std::move(factory))
{
    // A PDF file left unfinished goes with its printer.
    pages_.beforeRelease = [this] {
        close();
        file_.discard();
    };
}

PrinterOutput::~PrinterOutput()
{
    pages_.beforeRelease = nullptr;
    close();
}

void PrinterOutput::close()
{
    // The surface is built on the painter, so it goes before the painter ends.
    surface_.reset();
    if (painter_.isActive())
        painter_.end();
}

bool PrinterOutput::startDocument(PrintEngine& engine)
{
    // A document left open by a stopped edition goes with its printer.
    pages_.release();
    platformprint::Printer* printer = pages_.printer();
    if (!printer) {
        AfficheMessage(QStringLiteral("!#Initialisation de l'impression impossible@")
                           + platformprint::printSupportError(),
                       QStringLiteral("Erreur"));
        return false;
    }
    platformprint::Printer& p = *printer;
    p.setDocName(company::programTitle() + QStringLiteral(" - ") + engine.edition().Titre + QStringLiteral(" "));
    if (toFile && toFile()) {
        // A cancelled choice stops the edition without an error.
        if (!file_.choose(engine.edition()))
            return false;
        p.setOutputFileName(file_.temporaryPath());
    }
    if (!painter_.begin(p.device())) {
        file_.discard();
        AfficheMessage(QStringLiteral("!#Initialisation de l'impression impossible@") + p.printerName(),
                       QStringLiteral("Erreur"));
        return false;
    }
    painter_.setBackgroundMode(Qt::TransparentMode);
    surface_.emplace(painter_);
    DrawingOptions o;
    o.scaleX = pages_.scaleX();
    o.scaleY = pages_.scaleY();
    o.barcodes = printFlags().barcodes;
    o.blackAndWhite = printFlags().monochrome;
    const PageDevice* device = &engine.pageDevice();
    // The lambda keeps a bare pointer, so the engine's page device must outlive the drawing of
    // this document's blocks.
    o.measure = [device](const LayoutItem& font, const QString& text) { return device->textWidth(font, text); };
    // Pictures are read again for each document: the layout's are
    // temporary files.
    blocks_ = BlockPainter(o);
    firstPage_ = true;
    return true;
}

bool PrinterOutput::startPage(PrintEngine&)
{
    if (!surface_)
        return false;
    // Beginning the painter has already opened the first sheet: three pages ask the device for two
    // new ones.
    if (firstPage_) {
        firstPage_ = false;
        return true;
    }
    return pages_.printer()->device()->newPage();
}

bool PrinterOutput::endPage(PrintEngine&) { return bool(surface_); }

void PrinterOutput::endDocument(PrintEngine&)
{
    // The painter has to end before the commit, or the file would still be incomplete. An empty
    // path means that no file was chosen.
    close();
    if (!file_.temporaryPath().isEmpty())
        file_.commit();
}

void PrinterOutput::abort()
{
    // Asking printer() alone would make a printer just to abort it. The abort comes before the
    // close, as ending the painter first would finish the document normally.
    if (pages_.hasPrinter())
        pages_.printer()->abort();
    close();
    file_.discard();
}

} // namespace printing
