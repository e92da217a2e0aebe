#pragma once

#include "platform/ctl/Forward.h"
#include "printing/printerwindow/PrinterLines.h"

#include <QWidget>

#include <array>
#include <functional>

class QListWidget;

// "Imprimantes": the installed printers, one line a printer and port, and
// the choice of the editions' printer.
class frmImprimante : public QWidget {
    Q_OBJECT
public:
    explicit frmImprimante(QWidget* parent = nullptr);

    void Bouton_Click(int index);
    // "name" or "name,port": chooses the first printer whose name begins
    // with it, without showing the window; false when none.
    bool Selectionne(const QString& NomImprimante);
    // Modal over `parent`.
    void Affiche(QWidget* parent);

    QListWidget* lstImprimantes = nullptr;
    std::array<ctl::StdBout*, 4> Bouton{}; // "&Quitter", "&Valider", "&Options", "&Rapide"

    // The print system's settings of a printer ("&Options"); tests replace it.
    std::function<void(QWidget* parent, const printing::PrinterEntry& printer)> openSettings;
    // The sequences editor of a printer ("&Rapide").
    std::function<void(QWidget* parent, const QString& printer)> openSequences;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void fill();
    void validate();
    // "&Options" and "&Rapide" on the chosen printer; nothing when none is.
    void openPrinterSettings();
    void openPrinterSequences();

    QList<printing::PrinterLine> lines_;
};

namespace printing {
// The network name of a port; none on this system unless a test says.
void setPortNetworkNames(std::function<QString(const QString& port)> names);
// The print dialog's "&Imprimante" opens the window.
void installPrinterWindow();
} // namespace printing
