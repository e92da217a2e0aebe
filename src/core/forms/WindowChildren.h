#pragma once

class QWidget;

namespace forms {

// Windows opened from the main window are made its window children, so that
// they stay in front of it. They keep the lifetime their owners give them:
// the main window gives them back before it goes, rather than deleting
// windows another object still holds.
void releaseWindowChildren(QWidget* main);
// Makes a window with no parent a window child of the main window, as the
// windows opened through the form door are.
void keepInFront(QWidget* window);

} // namespace forms
