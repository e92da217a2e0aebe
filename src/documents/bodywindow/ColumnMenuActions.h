#pragma once

#include <QString>

#include <vector>

class frmDFCorps;
class frmPopupMenu;

// What the entries of the body's column menu do. `position` is the
// displayed position of the column the menu was opened on.
namespace body {

// A saved layout becomes the default and is shown.
void ChoisitColonnage(frmDFCorps& corps, int numero);
// "&Enregistrer": the columns shown, under the current number and a name asked.
bool EnregistreColonnage(frmDFCorps& corps);
// "Enregistrer sous ...": the same under the next free number, which becomes the default.
bool EnregistreColonnageSous(frmDFCorps& corps);
// "&Supprimer": the current layout, never the standard one.
bool SupprimeColonnage(frmDFCorps& corps);
// "&Ajouter une colonne": column `numero` after the one at `position`.
bool AjouteColonne(frmDFCorps& corps, int numero, int position);
// "&Supprimer la colonne": the one at `position`.
bool RetireColonne(frmDFCorps& corps, int position);

// The entries the menu shows for the window's current state.
struct ColumnMenuState {
    struct Layout {
        int numero = 0;
        QString caption; // "&" + number + " - " + name
        bool checked = false;
    };
    std::vector<Layout> layouts;
    bool saveAsEnabled = false;
    bool deleteEnabled = false;
    // Per column number (index 0 unused): whether the insertion submenu shows it.
    std::vector<bool> insertable;
};
ColumnMenuState columnMenuState(frmDFCorps& corps);

// The column menu of the pop-up form made ready for the title of column
// `numero`: the saved layouts, the current one checked, and the entries the
// state allows.
void PrepareMenuColonnes(frmDFCorps& corps, frmPopupMenu& menus, int numero);
// Carries out the entry chosen in it (MnuTitre, Mnuindex) for the column
// `numero`; false when the entry is not the column menu's.
bool ActionMenuColonnes(frmDFCorps& corps, const QString& titre, int index, int numero);

} // namespace body
