/*
 * Turns the state of a validated code list into the value of a criterion field, and keeps the list
 * window alive but hidden. With several marks no single code exists, so the result is null and the
 * label carries the names.
 */
#include "parties/criteriawindow/CodeListChoice.h"

#include "core/format/Libelles.h"
#include "core/forms/FormOpening.h"
#include "lists/window/MarkedCodes.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdSais.h"

#include <QLabel>

namespace criteria {

QVariant chosenCode(lists::frmZUVListe* liste, ctl::StdSais* field, QLabel* names, bool entered, QString& former)
{
    const long long marques = liste->NbrSelect();
    if (marques <= 1) {
        if (marques == 1)
            liste->MoveFirst();
        const QVariant id = liste->GetID();
        // A null or empty identifier becomes an invalid variant, so callers have one case to test.
        return id.isNull() || id.toString().isEmpty() ? QVariant() : id;
    }
    field->SetText(QString());
    if (entered)
        former.clear();
    names->setText(LibelleMarques(lists::markedCodes(liste)));
    liste->MoveFirst();
    return QVariant();
}

void keepHidden(lists::frmZUVListe* liste)
{
    liste->setNoUnload(true);
    LibereFeuille(liste);
    liste->hide();
}

} // namespace criteria
