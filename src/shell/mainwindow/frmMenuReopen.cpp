/*
 * Gives a menu back to the keyboard after a window closes. OuvreMenu picks the sequence and checks
 * that no other window is in the way, then opens the menu at once or parks the sequence in
 * startSequence_ until this window is active. reopenMenu walks the menus letter by letter.
 * FermeMenu closes the windows and sets state 2, which makes OuvreMenu restrict the menus instead
 * of opening one.
 */
#include "shell/mainwindow/frmMenu.h"

#include "company/files/Societe.h"
#include "core/forms/FormOpening.h"
#include "core/messages/AfficheEtat.h"
#include "shell/mainwindow/FirstKeyGuard.h"
#include "shell/mainwindow/MainWindowCommon.h"
#include "shell/menus/EntryPoints.h"
#include "shell/menus/ReturnSequence.h"

#include <QMdiArea>
#include <QMenuBar>
#include <QTimer>

#include <utility>

using mainwindow::restoreCursor;

void frmMenu::OuvreMenu(const QVariant& toucheDef)
{
    AfficheEtat(QString());
    action(QStringLiteral("main"), 1008)->setEnabled(true);
    const int state = companyOpenState();
    // restrictMenus puts the pointer back itself, so this early return does not call
    // restoreCursor.
    if (state == 2) {
        AfficheEtat(QStringLiteral("La société ") + currentFolderName() + QStringLiteral(" n'a pas pû être ouverte."));
        restrictMenus();
        return;
    }
    // State 3 is turned into 0 here, so the next call does not apply the rights again.
    if (state == 3) {
        setCompanyOpenState(0);
        applyRights();
    }
    restoreCursor();
    // A sequence already stored wins over the argument. Without one, an invalid variant opens
    // nothing, an empty text gives the default sequence and any other text is used as it stands.
    if (toucheMenu_.isEmpty()) {
        if (!toucheDef.isValid())
            return;
        toucheMenu_ = toucheDef.toString().isEmpty() ? QString::fromLatin1(menus::kDefaultReturnSequence) : toucheDef.toString();
    }
    QWidget* active = QApplication::activeWindow();
    if (!zone->activeSubWindow() && !toucheMenu_.isEmpty()) {
        if (active == this)
            reopenMenu(toucheMenu_);
        else if (!active || AucuneAutreFenetre(active))
            reopenOnceActive(toucheMenu_);
    }
    // Dropped even when no menu was opened, so each stored sequence serves for one call at most.
    toucheMenu_.clear();
}

void frmMenu::FermeMenu()
{
    try {
        toucheMenu_.clear();
        menus::callEntryPoint(QStringLiteral("frmDico.PrSelectionTexte"), {this, {false}});
        windowsMenuAction(5);
        setCompanyOpenState(2);
        restrictMenus();
    } catch (...) {
        // Closing the company goes on whatever its windows' menus do.
    }
}

// The window closing still holds the activation, or nothing does yet: a
// menu opened now is closed again when the activation comes, or keeps the
// pointer of a window no longer there and swallows the next click on the
// menu bar. It opens once this window is active.
void frmMenu::reopenOnceActive(const QString& sequence)
{
    startSequence_ = sequence;
    QTimer::singleShot(0, this, [this] {
        // Checked again because the timer fires later, when a window may have opened or the
        // program may be stopping.
        if (startSequence_.isEmpty() || stopped_ || zone->activeSubWindow() || !AucuneAutreFenetre(this)) {
            startSequence_.clear();
            return;
        }
        // The exchange empties startSequence_ before the menu opens, so changeEvent cannot open it
        // a second time. In the other branch the sequence stays, and changeEvent takes it when the
        // activation comes.
        if (isActiveWindow())
            reopenMenu(std::exchange(startSequence_, QString()));
        else
            activateWindow();
    });
}

void frmMenu::reopenMenu(const QString& sequence)
{
    // Cleared first, so each early return below leaves no entry recorded.
    reopenedEntry_ = nullptr;
    const menus::SequenceMenu s = menus::litSequence(sequence);
    if (!s.isValid())
        return;
    // Gives the capital after the first ampersand: "&Quitter" gives Q. A text without one gives a
    // null character.
    auto mnemonique = [](const QString& texte) {
        const int at = texte.indexOf(QLatin1Char('&'));
        return at >= 0 && at + 1 < texte.size() ? texte.at(at + 1).toUpper() : QChar();
    };
    auto cherche = [&](const QList<QAction*>& actions, QChar lettre) -> QAction* {
        for (QAction* a : actions)
            if (a->isVisible() && a->isEnabled() && !a->isSeparator() && mnemonique(a->text()) == lettre)
                return a;
        return nullptr;
    };
    QAction* haut = cherche(menuBar()->actions(), s.top);
    if (!haut || !haut->menu())
        return;
    menuBar()->setActiveAction(haut);
    QMenu* courant = haut->menu();
    QList<QMenu*> opened{courant};
    // Each letter must lead to a submenu. If one does not, the walk stops and the menus already
    // open stay up.
    for (QChar lettre : s.letters) {
        QAction* a = cherche(courant->actions(), lettre);
        if (!a || !a->menu())
            return;
        courant->setActiveAction(a);
        a->menu()->popup(courant->mapToGlobal(courant->actionGeometry(a).topRight()));
        courant = a->menu();
        opened << courant;
    }
    // A negative count highlights no entry, and the last menu's own action is recorded instead.
    if (s.down < 0) {
        reopenedEntry_ = courant->menuAction();
        new shell::FirstKeyGuard(opened, this);
        return;
    }
    // Counts from 0 over visible entries, disabled ones included. With A, a separator, a hidden B
    // and C, a count of 1 passes A and lands on C. A count past the end highlights nothing.
    int pas = s.down;
    for (QAction* a : courant->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        if (pas-- == 0) {
            courant->setActiveAction(a);
            reopenedEntry_ = a;
            return;
        }
    }
}
