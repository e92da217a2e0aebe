#pragma once

#include "platform/ctl/Forward.h"

#include <QString>
#include <QVariant>

class QLabel;
namespace lists {
class frmZUVListe;
}

// A code list that a criterion field of an edition window opened, closed on
// "Valider".
namespace criteria {

// The code chosen when at most one is marked (null when none); with
// several marked, the field is cleared, `former` too when the field is the
// one entered last, and `names` lists them.
QVariant chosenCode(lists::frmZUVListe* liste, ctl::StdSais* field, QLabel* names, bool entered, QString& former);
// The list kept, hidden, for the next search of the field.
void keepHidden(lists::frmZUVListe* liste);

} // namespace criteria
