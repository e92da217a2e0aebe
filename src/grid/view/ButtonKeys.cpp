/*
 * Offers a key to the form's buttons, then reports it as taken if its code is zero or it is Esc.
 */
#include "grid/view/ButtonKeys.h"

#include "core/forms/FormKeys.h"
#include "platform/ctl/VirtualKeys.h"

#include <QKeyEvent>

namespace grid {

bool keyThroughButtons(QWidget* form, QKeyEvent* e)
{
    int code = ctl::virtualKey(e);
    GereToucheFeuille(form, code, ctl::shiftState(e->modifiers()));
    if (code == 0 || e->key() == Qt::Key_Escape) {
        e->accept();
        return true;
    }
    return false;
}

} // namespace grid
