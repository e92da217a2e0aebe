#pragma once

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
