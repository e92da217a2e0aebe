#pragma once

class QKeyEvent;
class QWidget;

namespace grid {

// A key pressed in a settings window of the grid: the window's buttons take
// their keys, and Esc goes no further, for it acts only through a button.
// True when the key was taken; the window passes any other on.
bool keyThroughButtons(QWidget* form, QKeyEvent* e);

} // namespace grid
