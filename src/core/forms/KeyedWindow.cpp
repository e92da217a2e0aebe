/*
 * Offers each key press to handleKey first, in the window or a watched field, and passes those it
 * refuses to QWidget.
 */
#include "core/forms/KeyedWindow.h"

#include <QKeyEvent>

namespace forms {

bool KeyedWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event), watched))
        return true;
    return QWidget::eventFilter(watched, event);
}

void KeyedWindow::keyPressEvent(QKeyEvent* event)
{
    if (!handleKey(event, this))
        QWidget::keyPressEvent(event);
}

} // namespace forms
