/*
 * Lets the cell go when its control reports no error; otherwise shows the message and returns
 * false.
 */
#include "grid/view/CellEntry.h"

#include "core/messages/AfficheMessage.h"
#include "platform/ctl/StdSais.h"

namespace grid {

bool cellEntryAccepted(ctl::StdSais* cell)
{
    QString error;
    cell->GetMessageErreur(error);
    if (error.isEmpty())
        return true;
    AfficheMessage(error, QStringLiteral("Erreur saisie"));
    return false;
}

} // namespace grid
