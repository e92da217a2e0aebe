/*
 * Ties a record form to the list it was opened for, and reads codes from that list or moves its
 * current line. The first list followed is watched until it is destroyed; later ones just replace
 * liste_.
 */
#include "lists/launcher/ListFollower.h"

#include "lists/window/frmZUVListe.h"

#include <QWidget>

namespace lists {

void ListFollower::followList(QWidget* form, frmZUVListe* liste)
{
    liste_ = liste;
    if (followed_ || !liste)
        return;
    followed_ = true;
    // With the form as context, Qt drops the connection when the form goes first, so the function
    // cannot run on a deleted form.
    QObject::connect(liste, &QObject::destroyed, form, [this, form] {
        if (ownedByList_ && !form->isVisible())
            form->deleteLater();
    });
}

bool ListFollower::followsOwnList(QWidget* form, frmZUVListe* liste, const QString& typeListe, const QString& ownList)
{
    if (typeListe.compare(ownList, Qt::CaseInsensitive) != 0)
        return false;
    followList(form, liste);
    return true;
}

QString ListFollower::currentCode(frmZUVListe* liste)
{
    return liste && liste->EnregValide() ? liste->GetID().toString().trimmed() : QString();
}

QStringList ListFollower::chosenCodes(frmZUVListe* liste)
{
    QStringList codes;
    if (!liste)
        return codes;
    if (liste->NbrSelect() > 0) {
        // This walk moves the list's current line and leaves it past the end.
        for (liste->MoveFirst(); !liste->EOF_(); liste->MoveNext())
            codes << currentCode(liste);
    } else if (liste->EnregValide()) {
        codes << currentCode(liste);
    }
    return codes;
}

void ListFollower::stepList(frmZUVListe* liste, int index)
{
    if (index == 0) {
        liste->MovePrevious();
        if (liste->BOF_())
            liste->MoveFirst();
    } else {
        liste->MoveNext();
        if (liste->EOF_())
            liste->MoveLast();
    }
}

} // namespace lists
