/*
 * Posts a left press and then its release to a control, so the click happens only when the event
 * loop next runs, after this call has returned.
 */
#include "core/forms/WindowMessages.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

void EnvoieMessageFenetre(QWidget* controle)
{
    if (!controle)
        return;
    const QPointF local(1, 1);
    const QPointF global = controle->mapToGlobal(local.toPoint());
    // The event queue owns and deletes posted events, hence the plain new.
    QCoreApplication::postEvent(controle, new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton,
                                                          Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(controle, new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                                                          Qt::NoButton, Qt::NoModifier));
}
