#pragma once

#include <QPoint>

class QWidget;

namespace grid {

class Scroll;

// The title pop-up menu of a column: columns added, moved, removed or sent to
// the complement, and the saved layouts. `at` is where the menu opens.
void AfficheMenuTitre(Scroll& grid, QWidget* hostForm, int position, const QPoint& at);

// The grid opens that menu at the mouse when another button presses a title.
void installTitleMenu(Scroll& grid, QWidget* hostForm);

} // namespace grid
