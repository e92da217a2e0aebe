#pragma once

#include <QChar>
#include <QString>

#include <functional>

// The window that shows the edition in progress and offers to interrupt it
// (the print dialog's progress face). The window layer installs it at
// start; without it an edition runs with nothing shown.
namespace printing {

class EditionProgress {
public:
    virtual ~EditionProgress() = default;
    virtual void show(const QString& text, bool gauge) = 0;
    // Percent, clamped to 0..100.
    virtual void setProgress(int percent) = 0;
    // Lets the window see its pending clicks and keys between two steps;
    // an interruption it confirms stops the edition.
    virtual void poll() = 0;
    virtual void close() = 0;
};

void setEditionProgress(EditionProgress* progress);
EditionProgress* editionProgress();

// The printer an edition goes to, as the progress window names it.
struct PrinterIdentity {
    QString name;
    QString port;
};
// Returns the lookup it replaces.
std::function<PrinterIdentity()> setPrinterLookup(std::function<PrinterIdentity()> lookup);
PrinterIdentity currentPrinter();

// "Impression du document" (or "Sauvegarde du document " for the archive),
// the title in double quotes when there is one, then " sur l'imprimante "
// (" sur fax ") and the printer with its port in double quotes; the
// printer part is left out when no printer is known.
QString progressText(QChar output, const QString& title, const PrinterIdentity& printer);

} // namespace printing
