#include "shell/mainwindow/frmMenu.h"

#include "company/files/Societe.h"
#include "company/services/CompanyServices.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/FormOpening.h"
#include "core/messages/AfficheEtat.h"
#include "core/positions/PositionFiche.h"
#include "core/records/FicheListe.h"
#include "printing/drawing/PrinterOutput.h"
#include "printing/preview/frmVisu.h"
#include "shell/companylist/frmChoixSoc.h"
#include "shell/mainwindow/MainPlace.h"
#include "shell/mainwindow/MainWindowCommon.h"
#include "shell/mainwindow/MainWindowHooks.h"
#include "shell/mainwindow/Sortie.h"
#include "shell/menus/EntryPoints.h"
#include "shell/start/CommandLine.h"
#include "shell/start/Main.h"
#include "shell/start/StartReport.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <utility>

using mainwindow::restoreCursor;
using mainwindow::clockText;
using mainwindow::kTitle;

namespace {

// The normal pointer back however a piece of work ends, before any message.
struct NormalPointerOnExit {
    ~NormalPointerOnExit() { restoreCursor(); }
};

} // namespace

void frmMenu::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (activationPending_)
        QTimer::singleShot(0, this, [this] {
            if (activationPending_ && !firstActivationPending())
                stopRequested();
        });
}

void frmMenu::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && !isActiveWindow()) {
        restoreCursor();
        AfficheEtat(QString());
    }
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        printing::raisePreview();
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !startSequence_.isEmpty())
        QTimer::singleShot(0, this, [this] {
            const QString sequence = std::exchange(startSequence_, QString());
            if (!sequence.isEmpty() && isActiveWindow() && !zone->activeSubWindow() && !stopped_
                && AucuneAutreFenetre(this))
                reopenMenu(sequence);
        });
}

bool frmMenu::firstActivationPending()
{
    activationPending_ = false;
    bool started = false;
    handleErrors(kTitle + QStringLiteral(" (MDFA)"), [&] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const NormalPointerOnExit pointer;
        PanHeure->setText(clockText());
        if (!shell::startCompany(this))
            return;
        // The workstation's section is known once it is registered.
        setEtatListes(mainwindow::readListsState());
        restorePlace();
        // No menu opens by itself at the start: the first click on another
        // title of the bar would only close it.
        if (companyOpenState() == 0)
            applyRights();
        else if (companyOpenState() == 2)
            reorganiseDamaged();
        const QString ligne = startup::commandLineText();
        const bool ceim = startup::lineContains(ligne, QStringLiteral("/CEIM:"));
        if (companyOpenState() == 0) {
            menus::callEntryPoint(QStringLiteral("AfficheAstuce"), {this, {true}});
            if (mainWindowHooks().distributorCode().trimmed().toUpper() == QLatin1String("CSO")) {
                menus::callEntryPoint(QStringLiteral("TelechargeInfosCso"), {this, {}});
                menus::callEntryPoint(QStringLiteral("frmInfoGenCSO.ActiveForm"), {this, {false}});
            }
            if (ceim) {
                callWindow(QStringLiteral("frmInterGrossistes.ActiveGrossiste"),
                        QVariantList{QStringLiteral("CEIM"), startup::valueToLineEnd(ligne, QStringLiteral("/CEIM:"))});
                toucheMenu_.clear();
            }
        }
        restoreCursor();
        OuvreMenu();
        started = true;
    });
    // Once the window has drawn what the opening changed.
    if (started && !currentFolderName().isEmpty())
        QTimer::singleShot(0, this, [this] {
            shell::reportStarted(currentFolderName());
            // Out of the start: reading them loads the print plugin and cups.
            QTimer::singleShot(0, this, [] { printing::readInstalledPrinters(); });
        });
    return started;
}

void frmMenu::restorePlace()
{
    placeRestored_ = true;
    const auto place = mainwindow::readMainPlace();
    if (!place)
        return;
    // The inner geometry, as saved, with the whole frame on the screen.
    QRect inner = place->pixels;
    QScreen* at = QGuiApplication::screenAt(inner.topLeft());
    if (!at)
        at = screen();
    if (at)
        inner = positions::insideArea(inner, expectedMargins(this), at->availableGeometry(), true);
    setGeometry(inner);
    if (place->maximised)
        showMaximized();
}

// The user chose "Poursuivre" to reorganise a company whose opening failed:
// its reorganisation opens over the restricted menus, which it gives back
// once it has run.
void frmMenu::reorganiseDamaged()
{
    restrictMenus();
    AfficheEtat(QStringLiteral("La société ") + currentFolderName() + QStringLiteral(" n'a pas pû être ouverte."));
    companyServices().reorganisation(true);
}

void frmMenu::showCompanyList()
{
    frmChoixSoc liste(this);
    if (!liste.Charge())
        return;
    bool quit = false;
    QVariant sequence;
    connect(&liste, &frmChoixSoc::quitProgram, this, [&quit] { quit = true; });
    connect(&liste, &frmChoixSoc::ouvreMenu, this, [&sequence](const QString& touches) { sequence = touches; });
    liste.exec();
    if (liste.reorganisationAsked() && companyOpenState() == 2) {
        reorganiseDamaged();
        return;
    }
    if (quit || currentFolderName().isEmpty()) {
        // The list was left with no company: the program ends, as at start.
        endProgram();
        return;
    }
    if (companyOpenState() == 0)
        applyRights();
    // A company opened or created: no menu opens by itself, as at the start;
    // the one the list asked for took the first click on the menu bar only
    // to close. Left with "Annuler", the list gives "&Général" back.
    if (sequence.toString().isEmpty()) {
        toucheMenu_.clear();
        OuvreMenu();
        return;
    }
    OuvreMenu(sequence);
}
