#pragma once

#include <QList>
#include <QString>

// The main window's menus and icon bar following the rights: an entry or
// icon is enabled when its right is neither denied nor in use; while a
// modal window is open the whole menu and icon bar are disabled.
namespace security {

struct MenuState {
    QString control;
    int index = -1;
    int icon = -1;
    bool enabled = true;
};

// The main window as the rights see it; it installs one at start.
class MenuView {
public:
    virtual ~MenuView() = default;
    // Every icon enabled, with its normal image.
    virtual void resetIcons() = 0;
    // Sets each entry, then each parent menu follows its visible entries.
    virtual void applyEntries(const QList<MenuState>& states) = 0;
    // A disabled icon shows the cell 4 x icon + image level.
    virtual void setIcon(int icon, bool enabled, int imageLevel) = 0;
    // The main menu and icon bar as a whole (modal windows).
    virtual void setMainMenuEnabled(bool enabled) = 0;
    // Greys every icon but those listed; `menusToo` disables every entry.
    virtual void greyIconsExcept(const QList<int>& kept, bool menusToo) = 0;
    // The interface administration mode (right 104).
    virtual void setAdministration(bool allowed) { (void)allowed; }
};

void setMenuView(MenuView* view);
MenuView* menuView();

// The state of every catalogue entry that has a menu entry or an icon.
QList<MenuState> menuStates();
const QList<MenuState>& lastMenuStates();

void AppliqueDroitsUtilisateur();

// A window opens or closes. `key`: the form name, or a list window's list
// type; a modal window only counts; a child window puts its rights in use.
// The caller pairs each closing with its opening, and counts no window
// opened while checks are suspended.
void InscritListeOuverte(const QString& key, bool modal, bool listWindow, bool opening);

// `kept` holds the icon indexes to keep as character codes; without it
// every main menu entry is disabled too.
void DesactiveBoutonsMenu();
void DesactiveBoutonsMenu(const QString& kept);

} // namespace security
