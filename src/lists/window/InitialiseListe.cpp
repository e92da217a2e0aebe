/*
 * Opens a list window from a definition, unless a similar one is already open and is to be reused.
 * InitialiseListe() looks for it with similarList(), asks the user when the definition requires
 * it, and then either raises the open window or creates, initialises and shows a new one.
 */
#include "lists/window/InitialiseListe.h"

#include "core/forms/FormOpening.h"
#include "core/messages/AfficheMessage.h"
#include "lists/window/frmZUVListe.h"

#include <QApplication>

namespace lists {

frmZUVListe* similarList(const DefListe& def)
{
    const QString type = def.typeListe.toUpper();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* liste = qobject_cast<frmZUVListe*>(w);
        if (!liste || liste->isUnloaded())
            continue;
        // The definition's type and table are cut to 10 and 30 characters before comparing, so
        // longer names that share those beginnings count as the same.
        if (liste->GetType() != type.left(10) || liste->GetTable() != def.table.left(30) || liste->GetBoutons() != def.boutons)
            continue;
        // An owner given by name is compared by name, otherwise by the owner object itself.
        const bool sameOwner = def.nomFeuille.isEmpty() ? liste->GetFeuille() == def.feuille
                                                        : liste->GetNomFeuille() == def.nomFeuille;
        if (sameOwner)
            return liste;
    }
    return nullptr;
}

bool InitialiseListe(QWidget* parent, DefListe def, const QVariant& numVueForcee)
{
    def.typeListe = def.typeListe.toUpper();
    if (frmZUVListe* open = similarList(def)) {
        // 2 is the second button, "Non": no other list is wanted, so the open one comes forward.
        const int answer = def.reuseWithoutAsking
            ? 2
            : AfficheMessage(QStringLiteral("?#Une liste \"") + open->GetTitre()
                                 + QStringLiteral("\" est déjà présente.@Voulez-vous en charger une autre ?"),
                             QStringLiteral("Listes"), QStringLiteral("&Oui;-+&Non"));
        if (answer == 2) {
            open->show();
            open->raise();
            open->activateWindow();
            // Removes one level of override cursor, and only if one is set.
            if (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
            return false;
        }
    }
    // Not a child of the caller: OuvreFeuille disables the caller while the
    // list is open, which would disable a child window with it.
    auto* liste = new frmZUVListe;
    liste->Init(def, parent ? parent->objectName() : QString(), numVueForcee);
    liste->AddWherePrincipal(def.wherePrincipal);
    OuvreFeuille(parent, liste, nullptr, 0, def.openingFlag != 0);
    return true;
}

} // namespace lists
