#pragma once

#include <functional>

class QObject;
class QWidget;

namespace forms {

// A window that belongs to `owner` without being its child widget (the
// owner is disabled while the window shows, and would disable it too) goes
// when the owner goes; `forget` runs first, to drop what pointed into it.
void tieToOwner(QWidget* window, QObject* owner, std::function<void()> forget = {});

} // namespace forms
