#pragma once

#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

// Closes a record form as a user leaving without saving: "Non" to the
// question whether to save, so that the next test finds no window of this
// one.
inline void leaveUnsaved(QWidget* form)
{
    const QPointer<QWidget> alive(form);
    modal::ScopedResponder<messages::MessageRequest> no([](const messages::MessageRequest& r) {
        for (int i = 0; i < r.buttons.size(); ++i)
            if (r.buttons[i].caption.startsWith(QLatin1String("&Non")))
                return i + 1;
        return r.escapeIndex() >= 0 ? r.escapeIndex() + 1 : 1;
    });
    if (alive)
        alive->close();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}
