#pragma once

#include <functional>

class QKeyEvent;
class QWidget;

namespace forms {

// Esc and F1 to F12, which a field would keep for itself, belong to its
// window.
bool isWindowKey(const QKeyEvent* e);
// The keys of a window that Esc validates and closes: Esc alone runs
// `valider`, the other keys press the window's buttons.
void escValidatesKey(QWidget* window, QKeyEvent* e, const std::function<void()>& valider);

} // namespace forms
