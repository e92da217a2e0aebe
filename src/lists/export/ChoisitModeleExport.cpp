/*
 * Has ListeExports fill a list definition for the type asked, adds its own buttons and selection
 * mode, and opens the list on the owner's form.
 */
#include "lists/export/ChoisitModeleExport.h"

#include "lists/sql/ListeExports.h"
#include "lists/window/InitialiseListe.h"
#include "lists/window/ListOwner.h"

namespace lists {

void ChoisitModeleExport(ListOwner* feuille, const QString& typeListe, bool choixUnique, const QVariant&)
{
    DefListe def;
    ListeExports(typeListe, def);
    // A type that ListeExports leaves without a table opens nothing.
    if (def.table.isEmpty())
        return;
    def.boutons = QStringLiteral("1,&Fermer,Ech,") + QString::number(27) + QStringLiteral(";0,&Valider,Ent,") + QString::number(13);
    def.feuille = feuille;
    def.boutonsHoriz = true;
    def.multiSelect = !choixUnique;
    def.toutSelectionner = false;
    InitialiseListe(feuille ? feuille->ownerForm() : nullptr, def);
}

} // namespace lists
