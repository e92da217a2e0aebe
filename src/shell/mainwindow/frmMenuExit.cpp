#include "shell/mainwindow/frmMenu.h"

#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormTable.h"
#include "core/messages/AfficheEtat.h"
#include "core/startup/DemarreApplication.h"
#include "core/tables/Tables.h"
#include "dialogs/calendar/Calendrier.h"
#include "security/rights/Rights.h"
#include "shell/mainwindow/MainPlace.h"
#include "shell/mainwindow/MainWindowCommon.h"
#include "shell/mainwindow/MainWindowHooks.h"
#include "shell/mainwindow/Sortie.h"
#include "shell/start/Main.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QTimer>

using mainwindow::restoreCursor;

void frmMenu::savePlace()
{
    try {
        const bool maximised = isMaximized();
        // The geometry the place is restored to: the frame's corner read
        // here came back one title bar higher at each start.
        const QRect normal = maximised ? normalGeometry() : geometry();
        mainwindow::writeMainPlace({normal, maximised});
    } catch (...) {
        // A place not kept must not stop the program from ending.
    }
}

bool frmMenu::askToExit(int mode)
{
    if (isMinimized())
        showNormal();
    if (mode == 0 && !mainwindow::askToQuit())
        return false;
    if (!mainWindowHooks().demandeMailing())
        return false;
    toucheMenu_.clear();
    return true;
}

void frmMenu::endProgram()
{
    exitGranted_ = true;
    const bool closed = close();
    exitGranted_ = false;
    // A fax mailing kept running keeps the program: nothing needing a
    // company may be chosen meanwhile.
    if (!closed && currentFolderName().isEmpty())
        menusWithoutCompany();
}

void frmMenu::quitter()
{
    toucheMenu_.clear();
    if (!mainwindow::askToQuit())
        return;
    // A refused exit (a running fax mailing kept) leaves the program running.
    exitGranted_ = true;
    close();
    exitGranted_ = false;
}

void frmMenu::closeEvent(QCloseEvent* e)
{
    if (stopped_) {
        e->accept();
        return;
    }
    // Mode 0: the user closed the window; 1: "&Quitter" already confirmed.
    if (!askToExit(exitGranted_ ? 1 : 0)) {
        e->ignore();
        return;
    }
    zone->closeAllSubWindows();
    for (QWidget* w : forms::loadedForms())
        if (w && w != this && w->isVisible() && w->objectName().toUpper() != QLatin1String("INFOBULL"))
            w->close();
    if (!zone->subWindowList().isEmpty() || !AucuneAutreFenetre(this)) {
        e->ignore();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    AfficheEtat(QStringLiteral("Quitter ") + company::programTitle() + QStringLiteral(" ..."));
    if (companyOpenState() == 0 && companyDatabase() && security::AccesAutorise(94))
        mainWindowHooks().proposeSauvegarde();
    e->accept();
    stopRequested();
}

void frmMenu::stopRequested()
{
    if (stopped_)
        return;
    stopped_ = true;
    if (placeRestored_)
        savePlace();
    InfoMinuterie->stop();
    mainWindowHooks().closeLinks();
    shell::finishProgram();
    calendar::Ferme();
    restoreCursor();
    FermeDossier();
}
