#pragma once

#include <QString>

class QWidget;

namespace taxes {

// Puts the form back where it was saved, kept inside the main window's
// client area (a form without a saved place keeps its place and takes the
// default size, in twips), then fits its grid surface `Picture1` above the
// bottom control and moves `IFiche` to the right edge. Errors are ignored.
void RestaurePositionFiche(QWidget* form, int hauteurDefaut, int largeurDefaut, QWidget* controleBas = nullptr);

// Gives the focus to a visible, enabled control; a call arriving while a
// previous one switches a tab does nothing.
void ActiveOnglet(QWidget* control, int onglet = -1);

} // namespace taxes

namespace lists {
class frmZUVListe;
}

namespace taxes {

// What these services need of a grid until the grid engine is here.
class GridSettings {
public:
    virtual ~GridSettings() = default;
    virtual void setInitialPlacement(bool on) = 0;
    // Empties every line.
    virtual void EffaceDonnee() = 0;
    // Saves the grid's settings, with or without message.
    virtual void StockerParametrage(bool avecMessage) = 0;
};

// Empties the grid with its initial placement on, then turns that off.
void VideGrille(GridSettings& grille);
// The grid's settings without message, then the form's place.
void StockeParametrageFiche(QWidget* form, GridSettings& grille);

// With a list window: its rows rebuilt and the first row whose field holds
// the value made current; without one, nothing.
void RegenereListeRgl(lists::frmZUVListe* liste, const QString& champ, const QString& valeur);

} // namespace taxes
