/*
 * Carries the decisions of the rights onto the window's menu actions and icon pictures. Actions
 * are looked up by control name and index, icons by their number in the bar. Disabling the main
 * menu records what was enabled, so that enabling it gives back that mix.
 */
#include "shell/mainwindow/MainMenuView.h"

#include "security/window/OpenWindows.h"
#include "shell/mainwindow/IconBar.h"
#include "shell/mainwindow/frmMenu.h"

#include <QAction>
#include <QMenuBar>

void MainMenuView::resetIcons()
{
    for (IconPicture* icon : window_->PanIcones->Icone) {
        icon->setEnabled(true);
        icon->setState(IconPicture::Normal);
    }
}

void MainMenuView::applyEntries(const QList<security::MenuState>& states)
{
    QList<QAction*> entries;
    for (const security::MenuState& s : states) {
        // An empty control name or an unknown entry gives null and is skipped, so only found
        // actions reach settleParentMenus.
        QAction* a = s.control.isEmpty() ? nullptr : window_->action(s.control, s.index);
        if (!a)
            continue;
        a->setEnabled(s.enabled);
        entries << a;
    }
    security::settleParentMenus(entries);
}

void MainMenuView::setIcon(int icon, bool enabled, int imageLevel)
{
    if (icon < 0 || icon >= menus::kIconCount)
        return;
    IconPicture* picture = window_->PanIcones->Icone[size_t(icon)];
    picture->setEnabled(enabled);
    // The level counts only for a disabled icon and is held to the four states: 7 becomes Disabled
    // (3), -1 becomes Normal (0).
    picture->setState(enabled ? IconPicture::Normal : IconPicture::State(qBound(0, imageLevel, 3)));
}

void MainMenuView::setMainMenuEnabled(bool enabled)
{
    const QList<QAction*> titles = window_->menuBar()->actions();
    // Calls must alternate: a second disabling would record everything as already disabled.
    if (!enabled) {
        savedMenus_.clear();
        savedIcons_.clear();
        for (QAction* a : titles) {
            savedMenus_.insert(a, a->isEnabled());
            a->setEnabled(false);
        }
        for (IconPicture* icon : window_->PanIcones->Icone) {
            savedIcons_.insert(icon->index(), icon->isEnabled());
            icon->setEnabled(false);
        }
        return;
    }
    // A title or icon without a record comes back enabled.
    for (QAction* a : titles)
        a->setEnabled(savedMenus_.value(a, true));
    for (IconPicture* icon : window_->PanIcones->Icone)
        icon->setEnabled(savedIcons_.value(icon->index(), true));
    savedMenus_.clear();
    savedIcons_.clear();
}

void MainMenuView::greyIconsExcept(const QList<int>& kept, bool menusToo)
{
    window_->PanIcones->disableButtons(kept);
    if (menusToo)
        for (QAction* a : window_->menuBar()->actions())
            a->setEnabled(false);
}
