#include "printing/printerwindow/frmImprimante.h"

#include "core/forms/FormOpening.h"
#include "core/forms/ListTabStops.h"
#include "core/forms/ListTitles.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheMessage.h"
#include "core/positions/PositionFiche.h"
#include "core/startup/StartState.h"
#include "platform/ctl/ButtonBar.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/print/PrintSupport.h"
#include "printing/drawing/PrinterOutput.h"
#include "printing/printdialog/PrinterChoice.h"
#include "printing/printerwindow/frmModeTexte.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

using namespace printing;

namespace {

std::function<QString(const QString&)>& networkNames()
{
    static std::function<QString(const QString&)> n;
    return n;
}

void systemSettings(QWidget* parent, const PrinterEntry& printer)
{
    platformprint::PrintSupport* support = platformprint::printSupport();
    if (!support) {
        AfficheMessage(QStringLiteral("!#") + platformprint::printSupportError(), QStringLiteral("Erreur"));
        return;
    }
    const std::unique_ptr<platformprint::Printer> p = support->makePrinter(true);
    p->setPrinterName(printer.name);
    support->settingsDialog(*p, parent, printer.name);
}

void sequencesEditor(QWidget* parent, const QString& printer)
{
    auto* editor = new frmModeTexte(printer);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->Affiche(parent);
}

} // namespace

frmImprimante::frmImprimante(QWidget* parent)
    : QWidget(parent, Qt::Window), openSettings(systemSettings), openSequences(sequencesEditor)
{
    setObjectName(QStringLiteral("frmImprimante"));
    setWindowTitle(QStringLiteral("Imprimantes"));
    auto* layout = new QVBoxLayout(this);
    lstImprimantes = new QListWidget(this);
    lstImprimantes->setObjectName(QStringLiteral("lstImprimantes"));
    setListTabStops(lstImprimantes, {130, 160});
    lstImprimantes->setMinimumWidth(420);
    layout->addWidget(new ListTitles(lstImprimantes, {QStringLiteral("Imprimantes"), QStringLiteral("Rapide"),
                                                      QStringLiteral("Connexion")},
                                     this));
    layout->addWidget(lstImprimantes);
    connect(lstImprimantes, &QListWidget::itemDoubleClicked, this, [this] { Bouton_Click(1); });
    auto* buttons = new QHBoxLayout;
    const auto click = [this](int index) { Bouton_Click(index); };
    Bouton[0] = ctl::boutonIndexe(QStringLiteral("&Quitter;Ech"), 0, this, click);
    Bouton[1] = ctl::boutonIndexe(QStringLiteral("&Valider;F2"), 1, this, click);
    Bouton[2] = ctl::boutonIndexe(QStringLiteral("&Options;F3"), 2, this, click);
    Bouton[3] = ctl::boutonIndexe(QStringLiteral("&Rapide;F4"), 3, this, click);
    buttons->addStretch();
    for (ctl::StdBout* b : Bouton)
        buttons->addWidget(b);
    layout->addLayout(buttons);
    fill();
}

void frmImprimante::fill()
{
    // The list comes from the settings the printers' reading writes.
    readInstalledPrinters();
    lines_ = printerLines(startup::printEngine().sequenceFile, networkNames());
    lstImprimantes->clear();
    PrinterEntry current = editionPrinter();
    if (current.name.isEmpty())
        current = defaultPrinter();
    for (const PrinterLine& l : std::as_const(lines_)) {
        lstImprimantes->addItem(l.printer.name + QLatin1Char('\t') + (l.fast ? QStringLiteral("Oui") : QString())
                                + QLatin1Char('\t') + l.shownPort);
        if (l.printer == current)
            lstImprimantes->setCurrentRow(lstImprimantes->count() - 1);
    }
}

void frmImprimante::Bouton_Click(int index)
{
    ctl::pressButton(this, index,
                     {[this] { validate(); }, [this] { openPrinterSettings(); }, [this] { openPrinterSequences(); }});
}

void frmImprimante::openPrinterSettings()
{
    const int row = lstImprimantes->currentRow();
    if (row < 0)
        return;
    for (ctl::StdBout* b : Bouton)
        b->setEnabled(false);
    if (openSettings)
        openSettings(this, lines_[row].printer);
    for (ctl::StdBout* b : Bouton)
        b->setEnabled(true);
}

void frmImprimante::openPrinterSequences()
{
    const int row = lstImprimantes->currentRow();
    if (row < 0)
        return;
    if (openSequences)
        openSequences(this, lines_[row].printer.name);
    fill();
    lstImprimantes->setCurrentRow(row);
}

void frmImprimante::validate()
{
    const int row = lstImprimantes->currentItem() && lstImprimantes->currentItem()->isSelected()
                        ? lstImprimantes->currentRow()
                        : -1;
    if (row < 0) {
        AfficheMessage(QStringLiteral("i#Sélectionnez d'abord une imprimante..."), QStringLiteral("Erreur"));
        return;
    }
    setEditionPrinter(lines_[row].printer);
    close();
}

bool frmImprimante::Selectionne(const QString& NomImprimante)
{
    const int row = findPrinterLine(lines_, NomImprimante);
    if (row < 0) {
        AfficheMessage(printerNotFound(NomImprimante), QStringLiteral("Erreur"));
        close();
        return false;
    }
    lstImprimantes->setCurrentRow(row);
    validate();
    return true;
}

void frmImprimante::Affiche(QWidget* parent)
{
    adjustSize();
    // Where this workstation left it; centred the first time.
    LitPositionFiche(this, QString(), false);
    OuvreFeuille(parent, this, lstImprimantes, kModeModal);
}

void frmImprimante::closeEvent(QCloseEvent* event)
{
    // Selectionne closes the window it never showed: that place is no one's.
    if (isVisible())
        EcritPositionFiche(this);
    QWidget::closeEvent(event);
}

void frmImprimante::keyPressEvent(QKeyEvent* event)
{
    int key = ctl::virtualKey(event);
    event->accept();
    GereToucheFeuille(this, key, ctl::shiftState(event->modifiers()));
}

namespace printing {

void setPortNetworkNames(std::function<QString(const QString&)> names) { networkNames() = std::move(names); }

void installPrinterWindow()
{
    setPrinterChoiceOpener([](QWidget* parent) {
        auto* window = new frmImprimante;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->Affiche(parent);
    });
}

} // namespace printing
