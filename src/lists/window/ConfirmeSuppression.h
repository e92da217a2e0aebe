#pragma once

#include <QString>

namespace lists {

class frmZUVListe;

// Asks the French confirmation of an action on the lines of a list ("?#
// Confirmez-vous la suppression@des 3 articles sélectionnés ?"); true when
// confirmed. With `supprime` and an action beginning with "suppr", the
// confirmed lines are deleted: the marked ones, else the current one.
bool ConfirmeSuppression(frmZUVListe* liste, const QString& action, const QString& nom, bool feminin,
                         const QString& ajout = QString(), bool toutesLignes = false, bool supprime = false,
                         int aide = 0);

} // namespace lists
