#pragma once

class QString;
class QWidget;

namespace forms {

// The width a window needs to show `title` whole in its title bar, beside
// the icon and the three buttons most window managers draw there.
int titleBarWidth(const QWidget* window, const QString& title);

// A window opened at least as wide as its own title needs.
void widenForTitle(QWidget* window);

} // namespace forms
