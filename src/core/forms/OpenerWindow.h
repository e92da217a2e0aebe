#pragma once

class QWidget;

namespace forms {

// Tells the window system that `window` belongs to `opener`'s window, so
// that a window manager keeps it in front of it. Call it before the window
// is shown.
void declareTransient(QWidget* window, QWidget* opener);

// From now on every window that has a parent widget is shown to the window
// system as a dialog of its owner: on X11 only a dialog is given
// WM_TRANSIENT_FOR, so a plain window child of the main window was left
// behind it by a click on the main window. It keeps its minimise and
// maximise buttons.
void installOwnedWindows();

// A window opened for the first time and given no place by its code (a
// saved position, a centring of its own) opens centred on its opener,
// within the screen's available area.
void placeOnOpener(QWidget* window, QWidget* opener);

} // namespace forms
