#pragma once

#include "security/rights/MenuRights.h"

#include <QHash>
#include <QPointer>

class QAction;
class frmMenu;

// The main window's menu entries and icon bar as the rights drive them.
class MainMenuView : public security::MenuView {
public:
    explicit MainMenuView(frmMenu* window) : window_(window) {}

    void resetIcons() override;
    void applyEntries(const QList<security::MenuState>& states) override;
    void setIcon(int icon, bool enabled, int imageLevel) override;
    void setMainMenuEnabled(bool enabled) override;
    void greyIconsExcept(const QList<int>& kept, bool menusToo) override;

private:
    frmMenu* window_;
    // What a modal window found, given back when the last one closes.
    QHash<QAction*, bool> savedMenus_;
    QHash<int, bool> savedIcons_;
};
