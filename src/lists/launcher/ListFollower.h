#pragma once

#include "lists/launcher/OuvreListe.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;

namespace lists {

class frmZUVListe;

// A record form made for one list: once the list has come up it owns the
// form, which goes with the list unless it is showing.
class ListFollower {
protected:
    // Opens the list for a form made for it. A form no list took (refused,
    // or not available) is deleted: nothing else owns it.
    template <class Form>
    static void openFor(QWidget* parent, const QString& typeListe, Form* form, const QString& mode,
                        const QString& nomFeuille)
    {
        ListFollower* follower = form;
        follower->ownedByList_ = true;
        ListOptions options;
        options.nomFeuille = nomFeuille;
        OuvreListe(parent, typeListe, form, mode, options);
        if (!follower->followed_)
            delete form;
    }

    // The list the form now serves; the first one also takes it in charge.
    void followList(QWidget* form, frmZUVListe* liste);
    // Whether `typeListe` is the form's own list `ownList`; when it is, the
    // form now serves `liste`.
    bool followsOwnList(QWidget* form, frmZUVListe* liste, const QString& typeListe, const QString& ownList);

    // The code of the list's current line ("" when none), and the codes an
    // action on the list takes: its marked lines, or else its current one.
    static QString currentCode(frmZUVListe* liste);
    static QStringList chosenCodes(frmZUVListe* liste);
    // The list's previous (0) or next line, staying on its first or last.
    static void stepList(frmZUVListe* liste, int index);

    QPointer<frmZUVListe> liste_;
    bool ownedByList_ = false;
    bool followed_ = false;
};

} // namespace lists
