/*
 * Ignores a close while a Run object is alive, and otherwise leaves it to ToolWindow, which
 * releases what the window holds.
 */
#include "core/forms/RunGuardedWindow.h"

#include <QCloseEvent>

namespace forms {

void RunGuardedWindow::closeEvent(QCloseEvent* e)
{
    if (enCours_) {
        e->ignore();
        return;
    }
    ToolWindow::closeEvent(e);
}

} // namespace forms
