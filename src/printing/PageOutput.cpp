/*
 * Draws paginated items with a QPainter and chooses where they go. printPages sends screen
 * editions to the preview and the others to the edition printer; both ways end in render, which
 * starts the painter, changes pages and calls drawPage for each. A PDF is first written to a
 * temporary path and committed only after render has succeeded.
 */
#include "printing/PageOutput.h"

#include "core/messages/AfficheMessage.h"
#include "core/messages/ModalSeam.h"
#include "platform/print/PrintSupport.h"
#include "printing/drawing/PdfFile.h"
#include "printing/drawing/PrintFamily.h"
#include "printing/drawing/PrinterOutput.h"
#include "printing/engine/DescriptionEdition.h"

#include <QPainter>

namespace printing {

namespace {

// Colours of the engine are written blue, green, red from the high byte.
QColor colourOf(int bgr)
{
    // The low byte is red: 0xFF0000 gives pure blue and 0x0000FF pure red.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

Qt::Alignment alignmentOf(int flags)
{
    // Only the two low bits choose the horizontal side, and a value that is neither right nor 1
    // falls back to left. Text is centred vertically in every case.
    Qt::Alignment a = (flags & 3) == kAlignRight ? Qt::AlignRight : (flags & 3) == 1 ? Qt::AlignHCenter : Qt::AlignLeft;
    return a | Qt::AlignVCenter;
}

// False when the printer would not start: nothing is drawn on it then.
bool render(platformprint::Printer& printer, const QList<PrintedPage>& pages)
{
    QPainter painter;
    if (!painter.begin(printer.device()))
        return false;
    // One factor from the width serves both axes, so proportions hold: a printable width of 1500
    // gives a scale of 2.
    const double scale = printer.pageRect().width() / double(kPageWidth);
    for (int i = 0; i < pages.size(); ++i) {
        // The device already starts on a first page, so a new one is asked for only between pages.
        if (i > 0)
            printer.device()->newPage();
        drawPage(painter, pages[i], scale);
    }
    return true;
}

// Where documents print: the printer chosen in the printer window, the PDF
// printer among them.
bool printOnEditionPrinter(const QList<PrintedPage>& pages, const QString& titre)
{
    const std::unique_ptr<platformprint::Printer> printer = makeEditionPrinter();
    if (!printer)
        return false;
    printer->setDocName(titre);
    // Its temporary path stays empty unless the PDF printer is chosen; the success test below
    // relies on that to skip the commit.
    PdfFile file;
    if (editionPrinterIsPdf()) {
        DescriptionEdition description;
        description.Titre = titre;
        // A cancelled choice prints nothing and says nothing.
        if (!file.choose(description))
            return false;
        printer->setOutputFileName(file.temporaryPath());
    }
    // The painter has ended when render returns: the file is whole.
    if (render(*printer, pages))
        return file.temporaryPath().isEmpty() || file.commit();
    const QString name = printer->printerName();
    AfficheMessage(QStringLiteral("!#Initialisation de l'impression impossible@")
                       + (name.isEmpty() ? QStringLiteral("Aucune imprimante n'est installée.") : name),
                   QStringLiteral("Erreur"));
    return false;
}

} // namespace

void drawPage(QPainter& painter, const PrintedPage& page, double scale)
{
    for (const DrawnItem& item : page.items) {
        const QRectF r(item.rect.left() * scale, item.rect.top() * scale, item.rect.width() * scale, item.rect.height() * scale);
        painter.setPen(Qt::black);
        switch (item.kind) {
        case kItemFrame:
            // A negative fill means none. The fill comes before the outline, which it would
            // otherwise partly cover.
            if (item.fill >= 0)
                painter.fillRect(r, colourOf(item.fill));
            painter.drawRect(r);
            break;
        case kItemLine:
            // The longer side gives the direction, and the line runs through the middle of the
            // rectangle; a square one is drawn vertical.
            if (r.width() <= r.height())
                painter.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
            else
                painter.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
            break;
        default: {
            QFont font = printFont(item.font);
            // Points are points on any device: the scale is the rectangles'.
            font.setPointSizeF(qMax(1, item.fontSize > 0 ? item.fontSize : 10));
            painter.setFont(font);
            painter.drawText(r, alignmentOf(item.alignment), item.text);
        }
        }
    }
}

bool printPages(const QList<PrintedPage>& pages, const Edition& edition)
{
    if (modal::serverMode())
        return false;
    platformprint::PrintSupport* support = platformprint::printSupport();
    if (!support) {
        AfficheMessage(QStringLiteral("!#Initialisation de l'impression impossible@") + platformprint::printSupportError(),
                       QStringLiteral("Erreur"));
        return false;
    }
    if (edition.destination == QLatin1Char('E')) {
        const std::unique_ptr<platformprint::Printer> printer = support->makePrinter(false);
        printer->setDocName(edition.titre);
        // Both callbacks hold references to the pages and the edition, so they must not be run
        // after this function returns. The true below says that the preview was called, not that
        // anything was printed.
        support->preview(
            *printer, edition.titre, [&pages](platformprint::Printer& p) { render(p, pages); },
            [&pages, &edition] { printOnEditionPrinter(pages, edition.titre); });
        return true;
    }
    return printOnEditionPrinter(pages, edition.titre);
}

} // namespace printing
