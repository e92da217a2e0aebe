/*
 * Deletes a window when its owner is destroyed. The window is also the connection's context, so if
 * it goes first the connection ends with it and nothing is deleted twice.
 */
#include "core/forms/OwnerTie.h"

#include <QWidget>

namespace forms {

void tieToOwner(QWidget* window, QObject* owner, std::function<void()> forget)
{
    if (!owner)
        return;
    QObject::connect(owner, &QObject::destroyed, window, [window, forget = std::move(forget)] {
        if (forget)
            forget();
        delete window;
    });
}

} // namespace forms
