#pragma once

#include <QString>

class QObject;
class QWidget;

namespace body {

// A side window of the body keeps its place under the body's settings
// section and prefix as "top;left" in twips.
struct WindowPlace {
    QString section;
    QString key; // the prefix and the window's own key

    // The saved place; without one the window is centred and that place
    // written at once.
    void restore(QWidget* w) const;
    void save(const QWidget* w) const;
};

// A side window belongs to its body without being its child widget: the
// body is disabled while the window shows, and would disable it too. It
// goes when the body goes.
void tieToBody(QWidget* window, QObject* corps);

} // namespace body
