#pragma once

#include "core/forms/ScreenFit.h"

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

class QRect;
class QWidget;

// Window places kept per workstation and form in the company table
// `SysPositFiches`, in twips. `nom` stands for the form's name when given.

// The size the window's frame adds to it: before its first show, when the
// window knows none yet, the main window's, whose decorations it shares.
QSize expectedFrame(const QWidget* window);

// Restores the saved place, kept visible; a form without one is centred.
// Unless asked to keep its own, the form takes the main window's icon.
// Only a sizable form is resized, and only when `redimensionne`.
void LitPositionFiche(QWidget* feuille, const QString& nom = QString(), bool redimensionne = true,
                      bool gardeIcone = false);
// Moves a form to a place in pixels (its size too when asked and the form
// is sizable), the whole window brought inside the screen it falls on.
void PlaceFeuille(QWidget* feuille, const QRect& place, bool redimensionne);
// Saves the place (nothing for a minimised form); failures are ignored.
void EcritPositionFiche(QWidget* feuille, const QString& nom = QString());

namespace positions {
using forms::insideArea;
// The place saved for the form (pixels), false when none.
bool savedPlace(const QWidget* form, const QString& nom, QRect& place);
// A form with no place of its own: centred, then brought wholly inside
// the screen (a sizable form larger than the screen is made smaller).
void centreOnScreen(QWidget* form);
} // namespace positions
