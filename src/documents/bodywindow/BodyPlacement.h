#pragma once

#include <QRect>

class QWidget;

namespace body {

// The body's own place, kept in its settings ("Position": top;left;width;
// height in twips) rather than with the other forms' places.

// Not full screen: the body takes its saved place, kept on screen; with no
// saved place its current one is written.
void applyBodyPlacement(QWidget* corps, bool devis, bool pleinEcran);
// At unload: "Plein écran" (1 or 0) and, when not full screen and in the
// normal state, "Position".
void writeBodyPlacement(const QWidget* corps, bool devis, bool pleinEcran);
// "Position" := the current place, before the body goes full screen.
void saveBodyPosition(const QWidget* corps, bool devis);
// The full-screen place of the body's frame: 60 twips left of and 345
// twips above the main window's client area, so that its border and
// caption lie outside, as wide as the screen plus four pixels and down to
// the top of the main window's bottom panel; never past the screen's
// available area (`available`, ignored when empty).
QRect fullScreenRect(const QRect& client, int bottomPanelTop, int screenWidth, const QRect& available = QRect());

} // namespace body
