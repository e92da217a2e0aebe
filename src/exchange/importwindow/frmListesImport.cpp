/*
 * Turns a list of texts and a caller's callback into a titled pick list; choosing, closing and
 * handing back are left to the PickListWindow base.
 */
#include "exchange/importwindow/frmListesImport.h"

#include "core/messages/AfficheMessage.h"

#include <QListWidget>

frmListesImport::frmListesImport(QWidget* parent)
    : PickListWindow(QStringLiteral("frmListesImport"), QString(), parent)
{
}

bool frmListesImport::Recherche(Genre genre, const QStringList& elements, QWidget* appelant, Choix choix,
                                const QString& titre)
{
    if (elements.isEmpty()) {
        AfficheMessage(QStringLiteral("!#La liste est vide.@Aucune recherche n'est possible !"),
                       QStringLiteral("Recherche"));
        return false;
    }
    auto* liste = new frmListesImport;
    // A given title wins; without one, each kind other than Champs gets the tables title, so a
    // Valeurs list needs its own.
    liste->setWindowTitle(!titre.isEmpty()       ? titre
                          : genre == Champs      ? QStringLiteral("Liste des champs")
                                                 : QStringLiteral("Liste des tables"));
    liste->Liste->addItems(elements);
    return liste->showOver(appelant, 0, std::move(choix));
}
