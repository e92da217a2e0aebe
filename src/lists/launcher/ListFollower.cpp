#include "lists/launcher/ListFollower.h"

#include "lists/window/frmZUVListe.h"

#include <QWidget>

namespace lists {

void ListFollower::suitListe(QWidget* form, frmZUVListe* liste)
{
    liste_ = liste;
    if (followed_ || !liste)
        return;
    followed_ = true;
    QObject::connect(liste, &QObject::destroyed, form, [this, form] {
        if (ownedByList_ && !form->isVisible())
            form->deleteLater();
    });
}

} // namespace lists
