/*
 * Picks out the keys a window claims and routes them: Escape without modifiers runs the callback,
 * the others go to GereToucheFeuille.
 */
#include "core/forms/EscValidates.h"

#include "core/forms/FormKeys.h"
#include "platform/ctl/VirtualKeys.h"

#include <QKeyEvent>

namespace forms {

bool isWindowKey(const QKeyEvent* e)
{
    return e->key() == Qt::Key_Escape || (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F12);
}

void escValidatesKey(QWidget* window, QKeyEvent* e, const std::function<void()>& valider)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        valider();
        return;
    }
    // A local copy, as GereToucheFeuille may set it to 0.
    int key = ctl::virtualKey(e);
    GereToucheFeuille(window, key, ctl::shiftState(e->modifiers()));
}

} // namespace forms
