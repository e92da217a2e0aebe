/*
 * Holds the fixed catalogue that ties each group offered for copying to the tables it replaces,
 * with the label shown for each table. Callers refer to a group by its position in the list, so
 * the order is part of the contract with the PositionGroupe values. A group may hold several
 * tables, or none at all.
 */
#include "utilities/datacopy/CopyGroups.h"

namespace utilities {

namespace {

// For a table whose label is its own name. The name is read as Latin-1, so accented labels are
// written out in full instead.
TableCopiee same(const char* name)
{
    const QString n = QString::fromLatin1(name);
    return {n, n};
}

} // namespace

const QList<GroupeCopie>& groupesCopie()
{
    // Built once, on the first call, and shared afterwards. Positions count from 0: "Modes de
    // règlements" is 6, as kModesReglement says, and "Paramétrages des Editions" is 13. A group
    // inserted before "Articles" would move it from 8 to 9, the value of kOuvrages, so the enum
    // must change along with the list.
    static const QList<GroupeCopie> groups{
        {QStringLiteral("Droits d'accès"),
         {{QStringLiteral("SysDroits"), QStringLiteral("Droits d'accès")},
          {QStringLiteral("SysUtil"), QStringLiteral("Droits d'accès")}}},
        {QStringLiteral("Familles Articles"), {{QStringLiteral("FamilleArticle"), QStringLiteral("Familles Articles")}}},
        {QStringLiteral("Familles Ouvrages"), {{QStringLiteral("FamilleOuvrage"), QStringLiteral("Familles Ouvrages")}}},
        {QStringLiteral("Lettres-Type"), {same("LettreType")}},
        {QStringLiteral("Métrés-Type"), {{QStringLiteral("MetreType"), QStringLiteral("Métrés-Type")}}},
        {QStringLiteral("Taux de TVA"), {{QStringLiteral("Tva"), QStringLiteral("Taux de Tva")}}},
        {QStringLiteral("Modes de règlements"),
         {{QStringLiteral("FinancModeReg"), QStringLiteral("Fichier 'Modes de règlement'")},
          {QStringLiteral("FinancModeRegLig"), QStringLiteral("Fichier 'Lignes des Modes de règlement'")}}},
        {QStringLiteral("Rubriques salariés"), {{QStringLiteral("RubriquePaye"), QStringLiteral("Rubriques salariés")}}},
        {QStringLiteral("Articles"),
         {{QStringLiteral("ElementArt"), QStringLiteral("Articles")},
          {QStringLiteral("ElementPrixAchat"), QStringLiteral("Tarifs Fournisseurs")}}},
        {QStringLiteral("Ouvrages"),
         {{QStringLiteral("ElementOuv"), QStringLiteral("Ouvrages")},
          {QStringLiteral("ElementCompo"), QStringLiteral("Composantes")}}},
        {QStringLiteral("Clients"), {{QStringLiteral("Client"), QStringLiteral("Clients")}}},
        {QStringLiteral("Fournisseurs/Ss-trait."),
         {{QStringLiteral("Fournisseur"), QStringLiteral("Fournisseurs/Ss-trait.")}}},
        {QStringLiteral("Salariés"), {{QStringLiteral("Salarie"), QStringLiteral("Salariés")}}},
        {QStringLiteral("Paramétrages des Editions"), {}},
        {QStringLiteral("Imports"),
         {{QStringLiteral("ImportDef"), QStringLiteral("Imports - Définition")},
          {QStringLiteral("ImportLig"), QStringLiteral("Imports - Lignes")},
          {QStringLiteral("ImportCorresp"), QStringLiteral("Imports - Correspondances")}}},
        {QStringLiteral("Environnement (fenêtres, colonnages, listes, ...)"),
         {{QStringLiteral("SysVues"), QStringLiteral("SysVues")},
          {QStringLiteral("SysPositListes"), QStringLiteral("Environnement : Listes")},
          {QStringLiteral("SysPositFiches"), QStringLiteral("Environnement : Fenêtres")},
          {QStringLiteral("SysScroll"), QStringLiteral("Environnement : Colonnages")}}},
    };
    // The reference stays valid until the program ends.
    return groups;
}

} // namespace utilities
