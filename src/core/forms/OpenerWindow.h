#pragma once

class QWidget;

namespace forms {

// Tells the window system that `window` belongs to `opener`'s window, so
// that a window manager keeps it in front of it. Call it before the window
// is shown.
void declareTransient(QWidget* window, QWidget* opener);

// The window `window` belongs to: the owner declared, else the one the
// window system was told, else its parent's window; null for none.
QWidget* ownerWindow(QWidget* window);

// `window` hands the windows opened from it to its own owner: a progress
// window that goes as the edition it shows ends. The preview that edition
// opens, owned by it, was left to Qt's hidden leader window.
void givesWayToOwner(QWidget* window);

// The window a window opening now comes from: the active one, else the
// modal one up, else the one last active, else the main window; a window whose modal loop is over, or
// a splash screen, gives way to the window it belongs to. Null before the
// main window shows.
QWidget* openerWindow();

// From now on every window that has a parent widget is shown to the window
// system as a dialog of its owner: on X11 only a dialog is given
// WM_TRANSIENT_FOR, so a plain window child of the main window was left
// behind it by a click on the main window. It keeps its minimise and
// maximise buttons. A window with neither parent nor declared owner (a
// preview, a message) belongs to the window it was opened from.
void installOwnedWindows();

// A window opened for the first time and given no place by its code (a
// saved position, a centring of its own) opens centred on its opener,
// within the screen's available area.
void placeOnOpener(QWidget* window, QWidget* opener);

} // namespace forms
