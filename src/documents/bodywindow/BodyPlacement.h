#pragma once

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

} // namespace body
