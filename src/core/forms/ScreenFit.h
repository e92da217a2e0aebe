#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// The frame a window's decorations add to it, side by side (left, title
// bar, right, bottom): before its first show, when the window knows none
// yet, the main window's, whose decorations it shares.
QMargins expectedMargins(const QWidget* window);

namespace forms {
// The inner place moved (and, when asked, made smaller) so that the window
// with its frame lies inside the area, its title bar above all.
QRect insideArea(const QRect& inner, const QMargins& frame, const QRect& area, bool shrink);
// Set (true) on a window that keeps itself on the screen by its own rules
// (its full-screen place, its columns following its width): left alone.
inline constexpr const char* kPlacesItself = "forms.placesItself";

// A window whose frame runs off the available screen is brought onto it,
// made smaller when larger, but never below its minimum size (its texts
// would be cut). A maximised or full-screen window is left as it is.
void fitOnScreen(QWidget* window);
} // namespace forms
