/*
 * Asks the user to confirm a batch; only answer 1, Confirmer, gives true.
 */
#include "documents/batch/BatchRun.h"

#include "core/messages/AfficheMessage.h"

namespace documents {

bool confirmeLot(const QString& texte, const QString& titre)
{
    return AfficheMessage(texte, titre, QStringLiteral("+&Confirmer;-&Annuler")) == 1;
}

} // namespace documents
