/*
 * Routes the shared dialog keys to the caller's actions or to the help, and returns whether the
 * key was consumed.
 */
#include "lists/window/DialogKeys.h"

#include "core/forms/AfficheAide.h"

#include <QKeyEvent>

namespace lists {

bool handleDialogKey(QWidget* dialog, const QKeyEvent* e, const DialogKeyActions& actions)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        // Both actions must be set: calling an empty std::function throws.
        actions.escape();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        actions.enter();
        return true;
    case Qt::Key_F1:
        AfficheAide(dialog);
        return true;
    default:
        return false;
    }
}

} // namespace lists
