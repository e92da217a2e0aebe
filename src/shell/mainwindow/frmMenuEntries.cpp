/*
 * Turns a menu choice into the window or action its table entry names. menuClick finds the entry,
 * notes the key sequence that leads back to its menu and passes the entry to runEntry, which calls
 * an entry point or goes on to ownAction. Some windows are waited for until they close, and the
 * menu is given back only then. iconDown_ and entryClicked_ tell a mouse choice from a keyboard
 * one, and toucheMenu_ carries the sequence to OuvreMenu.
 */
#include "shell/mainwindow/frmMenu.h"

#include "company/files/DataDirectory.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/AfficheAide.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormTable.h"
#include "core/forms/WindowArrangement.h"
#include "core/messages/NotAvailable.h"
#include "security/rights/Works.h"
#include "shell/mainwindow/IconBar.h"
#include "shell/mainwindow/MainWindowCommon.h"
#include "shell/mainwindow/MainWindowHooks.h"
#include "shell/mainwindow/MenuPointer.h"
#include "shell/menus/EntryPoints.h"
#include "shell/menus/ReturnSequence.h"

#include <QMdiArea>
#include <QPointer>

using mainwindow::restoreCursor;
using menus::Action;
using menus::MenuEntry;

namespace {

// The import's form lives while its list or a definition is up (it only
// hides between definitions): its work is held until the form is gone.
void waitWhileLoaded(const QString& nom)
{
    // The pointer turns null when the form is destroyed, so hiding it does not end the wait. With
    // no form of that name loaded, the function returns at once.
    QPointer<QWidget> form;
    for (QWidget* w : forms::loadedForms())
        if (w->objectName().compare(nom, Qt::CaseInsensitive) == 0)
            form = w;
    while (form)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 50);
}

} // namespace

// iconClicked comes here too, so an icon tied to a menu entry runs the same code as the entry.
void frmMenu::menuClick(const QString& array, int index)
{
    const MenuEntry* e = menus::findEntry(array, index);
    if (!e || e->isSeparator())
        return;
    handleErrors([&] { return windowTitle() + QStringLiteral(" (MC)"); }, [&] {
        if (array == QLatin1String("Fen")) {
            toucheMenu_.clear();
            windowsMenuAction(index);
            return;
        }
        // For these entries and for help, toucheMenu_ keeps the value it had. ownAction works out
        // the sequence again for the windows it waits on.
        const bool sequenceDifferee = array == QLatin1String("UtilImp") || array == QLatin1String("UtilSauv")
            || (array == QLatin1String("Util") && index == 0);
        const bool aide = array == QLatin1String("General") && index == 2;
        // Reopened only for the keyboard: a click goes where the mouse goes next.
        entryClicked_ = menuPointer_->takeClicked();
        // An icon held down or an entry clicked empties the sequence; otherwise it is built from
        // the entry's place among the visible ones.
        if (!aide && !sequenceDifferee)
            toucheMenu_ = iconDown_ || entryClicked_ ? QString()
                                         : menus::returnSequence(array, index, [this](const QString& a, int i) {
                                               return action(a, i) && action(a, i)->isVisible();
                                           });
        runEntry(*e);
    });
}

// An entry point that does not answer ends in a message. The pointer is restored first, since
// iconReleased may have set the wait pointer.
void frmMenu::callWindow(const QString& nom, const QVariantList& arguments)
{
    if (menus::callEntryPoint(nom, {this, arguments}))
        return;
    restoreCursor();
    AfficheNonDisponible(company::programTitle());
}

void frmMenu::runEntry(const MenuEntry& e)
{
    switch (e.action) {
    case Action::List: {
        // Worked on as a copy because the menu table is shared and constant. With fewer than two
        // arguments, value(1) gives an invalid variant whose text is empty, so nothing is
        // replaced.
        QVariantList arguments = e.arguments;
        // The lists the main window answers for itself.
        if (arguments.value(1).toString() == QLatin1String("frmMenu"))
            arguments[1] = QVariant::fromValue(static_cast<QObject*>(this));
        callWindow(e.target, arguments);
        break;
    }
    case Action::Window:
    case Action::EntryPoint:
        callWindow(e.target, e.arguments);
        break;
    case Action::Own:
        ownAction(e);
        break;
    case Action::Submenu:
    case Action::None:
        break;
    }
}

// A refused right returns before anything opens, and toucheMenu_ is left alone.
void frmMenu::waitForWindow(const QString& nom, int droit, const QString& sequence, const QVariantList& arguments)
{
    if (!security::VerifieDroitAcces(droit))
        return;
    // Read before the window opens: events handled while it is up may change both flags, and it is
    // this choice that decides whether the menu comes back.
    const bool iconAt = iconDown_ || entryClicked_;
    callWindow(nom, arguments);
    // OuvreMenu prefers toucheMenu_ to its argument, so a value left here would win over the
    // sequence passed below.
    toucheMenu_.clear();
    AttendFermetureFeuilleNom(nom);
    security::TravailExclusifEnCours(droit);
    if (!iconAt)
        OuvreMenu(sequence);
}

void frmMenu::ownAction(const MenuEntry& e)
{
    const QString& t = e.target;
    const QString sequence = menus::returnSequence(e.array, e.index, [this](const QString& a, int i) {
        return action(a, i) && action(a, i)->isVisible();
    });
    if (t == QLatin1String("Aide")) {
        restoreCursor();
        AfficheAide(QApplication::activeWindow() ? QApplication::activeWindow() : this);
    } else if (t == QLatin1String("Quitter")) {
        quitter();
    } else if (t == QLatin1String("ParametrageEditions")) {
        // The right and the sequence are fixed here, not taken from the entry.
        waitForWindow(QStringLiteral("frmParam"), 90, QStringLiteral("%(U)"), {});
    } else if (t == QLatin1String("FrmSauveResto2") || t == QLatin1String("MethodeSauve")
               || t == QLatin1String("FrmPlanning")) {
        waitForWindow(t, e.right, sequence, e.arguments);
    } else if (t == QLatin1String("Import")) {
        // A refused work opens no form, so there is nothing to wait for or give back.
        if (!security::AjouteTravail(98, QStringLiteral("{")))
            return;
        const bool iconAt = iconDown_ || entryClicked_;
        callWindow(QStringLiteral("frmImport.ActiveForm"), e.arguments);
        toucheMenu_.clear();
        waitWhileLoaded(QStringLiteral("frmImport"));
        security::TravailExclusifEnCours(98);
        // The sequence is only stored: unlike waitForWindow, this branch opens no menu itself, and
        // the next OuvreMenu uses it.
        if (!iconAt)
            toucheMenu_ = sequence;
    } else if (t == QLatin1String("Negociant")) {
        // Compared in capitals, so the case of the stored name does not matter. A distributor code
        // that is not blank overrides the partner's name and leads to frmInterGrossistes.
        const QString partenaire = mainWindowHooks().partnerName().toUpper();
        const bool distributeur = !mainWindowHooks().distributorCode().trimmed().isEmpty();
        if (partenaire == QLatin1String("WEBER ET BROUTIN") && !distributeur)
            callWindow(QStringLiteral("frmInterWB"), {});
        else if (partenaire == QLatin1String("BPB PLACO") && !distributeur)
            callWindow(QStringLiteral("frmInterPlacoplatre"), {});
        else
            callWindow(QStringLiteral("frmInterGrossistes"), {});
    }
}

void frmMenu::windowsMenuAction(int index)
{
    switch (index) {
    case 0: {
        // The bar follows the entry's check mark, the same mark bodyLook reads when it gives the
        // bar back.
        QAction* barre = action(QStringLiteral("Fen"), 0);
        PanIcones->CarreDecor->setVisible(barre->isChecked());
        break;
    }
    case 2:
        // The windows inside the MDI area and the free-standing forms are two separate sets, so
        // each is arranged by its own call.
        zone->cascadeSubWindows();
        forms::cascadeWindows(forms::arrangeableWindows(), forms::arrangementArea(this));
        break;
    case 3:
    case 4:
        zone->tileSubWindows();
        forms::tileWindows(forms::arrangeableWindows(), forms::arrangementArea(this),
                           index == 3 ? Qt::Horizontal : Qt::Vertical);
        break;
    case 5:
        // FermeMenu also runs this case. This window and the INFOBULL form are left open, then the
        // MDI area closes its own windows.
        for (QWidget* w : forms::loadedForms())
            if (w && w != this && w->objectName().toUpper() != QLatin1String("INFOBULL"))
                w->close();
        zone->closeAllSubWindows();
        break;
    default:
        break;
    }
}
