/*
 * Holds the progress window and the printer lookup that other layers install, and builds the
 * sentence shown while an edition runs. Both are kept in function-local statics handed out by
 * reference, so the setters assign straight through them.
 */
#include "printing/engine/EditionProgress.h"

#include "printing/engine/DescriptionEdition.h"

#include <utility>

namespace printing {

namespace {

EditionProgress*& progressWindow()
{
    static EditionProgress* p = nullptr;
    return p;
}

std::function<PrinterIdentity()>& printerLookup()
{
    static std::function<PrinterIdentity()> l;
    return l;
}

} // namespace

void setEditionProgress(EditionProgress* progress) { progressWindow() = progress; }
EditionProgress* editionProgress() { return progressWindow(); }

std::function<PrinterIdentity()> setPrinterLookup(std::function<PrinterIdentity()> lookup)
{
    // The former lookup goes back to the caller, who can install it again later.
    return std::exchange(printerLookup(), std::move(lookup));
}

// An empty std::function throws when called, hence the test; without a lookup the identity has an
// empty name, which makes progressText leave the printer out.
PrinterIdentity currentPrinter() { return printerLookup() ? printerLookup()() : PrinterIdentity(); }

QString progressText(QChar output, const QString& title, const PrinterIdentity& printer)
{
    const QString quote = QStringLiteral("\"");
    QString text = output == QLatin1Char(kOutputArchive) ? QStringLiteral("Sauvegarde du document ")
                                                         : QStringLiteral("Impression du document");
    if (!title.isEmpty())
        text += QStringLiteral(" ") + quote + title + quote;
    if (printer.name.isEmpty())
        return text;
    text += output == QLatin1Char(kOutputFax) ? QStringLiteral(" sur fax ") : QStringLiteral(" sur l'imprimante ");
    text += quote + printer.name;
    if (!printer.port.isEmpty())
        text += QStringLiteral(" (") + printer.port + QLatin1Char(')');
    // Closes the quote opened before the printer's name, so the port stays inside: Impression du
    // document "Facture" sur l'imprimante "P1 (LPT1)".
    return text + quote;
}

} // namespace printing
