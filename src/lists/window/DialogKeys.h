#pragma once

#include <functional>

class QKeyEvent;
class QWidget;

namespace lists {

// What Esc and Enter do in one of the lists' criteria dialogs.
struct DialogKeyActions {
    std::function<void()> escape;
    std::function<void()> enter;
};

// The keys the lists' criteria dialogs share: Esc leaves, Enter acts and F1
// opens the dialog's help. False for any other key, left to the dialog's
// base class.
bool handleDialogKey(QWidget* dialog, const QKeyEvent* e, const DialogKeyActions& actions);

} // namespace lists
