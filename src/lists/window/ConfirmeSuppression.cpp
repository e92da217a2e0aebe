/*
 * Builds the question from the state of the list, asks it, and deletes only after a yes and on
 * request.
 */
#include "lists/window/ConfirmeSuppression.h"

#include "core/messages/AfficheMessage.h"
#include "lists/sql/DeleteQuestion.h"
#include "lists/window/frmZUVListe.h"

namespace lists {

bool ConfirmeSuppression(frmZUVListe* liste, const QString& action, const QString& nom, bool feminin,
                         const QString& ajout, bool toutesLignes, bool supprime, int aide)
{
    if (!liste)
        return false;
    const long long selected = liste->NbrSelect();
    // The count is capped before it is narrowed to int, so a huge selection cannot turn negative.
    const DeleteQuestion q = makeDeleteQuestion(action, nom, feminin, int(qMin<long long>(selected, INT_MAX)),
                                                 liste->EnregValide(), toutesLignes, ajout);
    if (!q.possible) {
        AfficheMessage(q.texte, q.titre, QVariant(), aide);
        return false;
    }
    if (AfficheMessage(q.texte, q.titre, QStringLiteral("&Oui;-+&Non"), aide) != 1)
        return false;
    // Case is ignored: "Suppression" deletes here, while another action is only confirmed and left
    // to the caller.
    if (supprime && action.toLower().startsWith(QLatin1String("suppr"))) {
        if (selected > 0)
            liste->DeleteSelect();
        else
            liste->Delete();
    }
    return true;
}

} // namespace lists
