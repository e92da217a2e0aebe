#pragma once

#include "printing/Edition.h"

class QWidget;

namespace lists {

class frmZUVListe;

// Prints the current view of a list through the print engine: with the
// view's layout after the print dialog, or, in quick mode, with a layout
// generated for the occasion on the careful printer (deleted afterwards).
void ImprimeVue(frmZUVListe* liste, printing::Edition& edition, bool rapide = false);

// Quick print of the list as it is shown.
void ImprimeListe(frmZUVListe* liste);

// Generates and saves the layout of the list's view under that type (the
// view's own number, or a new one in quick mode); the view is linked to it
// outside quick mode. Returns the number saved, 0 or less when not saved.
int GenereParamEdition(frmZUVListe* liste, const QString& typeParam, int ignore = 0, bool rapide = false);

// Places a form centred over another, never off the top left of the screen.
void CentreSurFeuille(QWidget* reference, QWidget* feuille);

} // namespace lists
