/*
 * Decides which menu entries are shown and which can be used. applyRights rebuilds the whole
 * state: it enables the actions, applies the conditions, then lets the user's rights take back
 * their share. restrictMenus and menusWithoutCompany cut the menus down when a company failed to
 * open or none is open, and applyRights is the way back from both.
 */
#include "shell/mainwindow/frmMenu.h"

#include "company/settings/GeneralOptions.h"
#include "core/settings/Parametres.h"
#include "security/rights/MenuRights.h"
#include "shell/mainwindow/IconBar.h"
#include "shell/mainwindow/MainWindowCommon.h"
#include "shell/mainwindow/MainWindowHooks.h"
#include "shell/start/CommandLine.h"

#include <QAction>
#include <QMenu>

using mainwindow::restoreCursor;
using menus::MenuEntry;

bool frmMenu::entryVisible(const QString& array, int index) const
{
    const MenuEntry* e = menus::findEntry(array, index);
    // An unknown entry is hidden; one without a condition is shown.
    if (!e || e->condition.isEmpty())
        return e != nullptr;
    const QString c = e->condition;
    if (c == QLatin1String(menus::kCsoCondition))
        return mainWindowHooks().distributorCode().trimmed().toUpper() == QLatin1String("CSO")
            && mainWindowHooks().csoNewsAvailable();
    if (c == QLatin1String(menus::kCsoOrderCondition))
        return LitParametre(QStringLiteral("INTERNET"), QStringLiteral("CSO")).trimmed().toUpper()
            == QLatin1String("OUI");
    if (c == QLatin1String(menus::kConditionOptions)) {
        if (developerFlag())
            return true;
        const GeneralOptions& o = generalOptions();
        // Entry 6 follows the postcodes option and entry 7 civilite; any other index with this
        // condition shows when either is on.
        return index == 6 ? o.postcodes : index == 7 ? o.civilite : (o.postcodes || o.civilite);
    }
    if (c == QLatin1String(menus::kConditionFax))
        return mainWindowHooks().faxAvailable();
    // A condition not recognised above leaves the entry visible.
    return true;
}

void frmMenu::applyVisibility()
{
    // Entries without a condition are not touched and keep the visibility they had.
    for (const MenuEntry& e : menus::menuEntries())
        if (!e.condition.isEmpty())
            if (QAction* a = action(e.array, e.index))
                a->setVisible(entryVisible(e.array, e.index));
    MnuDbg->menuAction()->setVisible(developerFlag());
}

void frmMenu::applyRights()
{
    // Everything is enabled first, which also undoes an earlier restriction; the rights must
    // therefore come last, or this loop would cancel them.
    for (QAction* a : std::as_const(actions_))
        a->setEnabled(true);
    PanIcones->disableButtons([] {
        QList<int> toutes;
        for (int i = 0; i < menus::kIconCount; ++i)
            toutes << i;
        return toutes;
    }());
    applyVisibility();
    // The rights take back what the user may not use.
    security::AppliqueDroitsUtilisateur();
}

void frmMenu::restrictMenus()
{
    try {
        for (int i = 1001; i <= 1006; ++i)
            action(QStringLiteral("main"), i)->setEnabled(false);
        action(QStringLiteral("main"), 1000)->setEnabled(true);
        // Enabled outright, not just left alone, since menusWithoutCompany may have disabled it
        // before.
        action(QStringLiteral("main"), 1007)->setEnabled(true);
        // Sets each entry both ways: 6 and 7 become usable even if the rights had disabled them,
        // and the others are disabled.
        for (const MenuEntry* e : menus::entriesOf(QStringLiteral("Util")))
            action(e->array, e->index)->setEnabled(e->index == 6 || e->index == 7);
        for (const MenuEntry* e : menus::entriesOf(QStringLiteral("UtilSauv")))
            action(e->array, e->index)->setEnabled(e->index == 1);
        PanIcones->disableButtons({menus::kIconWelcome});
        restoreCursor();
    } catch (...) {
        // Called while a company closes or failed to open: that must go on.
    }
}

// Stricter than restrictMenus, as title 1007 is disabled too. endProgram calls it when the window
// refused to close and no company is open.
void frmMenu::menusWithoutCompany()
{
    // "&Général" keeps the company list, help and exit.
    for (int i = 1001; i <= 1007; ++i)
        action(QStringLiteral("main"), i)->setEnabled(false);
    PanIcones->disableButtons({menus::kIconWelcome});
}
