/*
 * Makes a check box report how it is left: event and keyPressEvent note the key that is about to
 * move the focus, and focusOutEvent passes its code to the library state before emitting
 * lostFocus.
 */
#include "platform/ctl/StdCoche.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "platform/ctl/LibraryState.h"
#include "platform/ctl/VirtualKeys.h"

namespace ctl {

StdCoche::StdCoche(QWidget* parent) : QCheckBox(parent) {}
StdCoche::StdCoche(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {}

bool StdCoche::event(QEvent* e)
{
    // Tab is noted here because QWidget::event moves the focus on it before keyPressEvent could
    // run.
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Tab || k == Qt::Key_Backtab)
            m_leavingKey = 9;
    }
    return QCheckBox::event(e);
}

void StdCoche::keyPressEvent(QKeyEvent* e)
{
    const bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        // Set before the move: focusNextChild runs focusOutEvent within the call, which reads the
        // code and clears it.
        m_leavingKey = VkReturn;
        focusNextChild();
        return;
    }
    if (plain && arrowMovesOn() && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down)) {
        m_leavingKey = e->key() == Qt::Key_Up ? 38 : 40;
        if (e->key() == Qt::Key_Up)
            focusPreviousChild();
        else
            focusNextChild();
        return;
    }
    QCheckBox::keyPressEvent(e);
}

void StdCoche::focusOutEvent(QFocusEvent* e)
{
    QCheckBox::focusOutEvent(e);
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    setKeyLostFocusCb(m_leavingKey);
    m_leavingKey = 0;
    emit lostFocus();
}

} // namespace ctl
