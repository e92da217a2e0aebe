/*
 * Declares the table of access rights together with its contents. A constant array holds the
 * number and label of each right, and the function turns each entry into a row of text values
 * attached to the declaration. Array order becomes row order, so adding, moving or renaming a
 * right is done in the array alone.
 */
#include "schema/Table.h"

namespace schema::company {

namespace {

// Filled by position in the array below, so `code` must stay before `label`: {2, "Dossier :
// Ajout"} gives code 2 and that text.
struct Right {
    // The right's own number, not its place in the array: the first entry has code 2 and the third
    // code 5. The sequence has gaps at 1, 4 and 108, so a right must be looked up by its code and
    // never by index.
    int code;
    // Points to a string literal, which lives as long as the program, so nothing has to free it.
    // The bytes are read as UTF-8 when the rows are made.
    const char* label;
};

// The rights catalogue in its order; the rights editor lists it as it stands.
const Right kRights[] = {
    {2, "Dossier : Ajout"},
    {3, "Dossier : Suppression"},
    {5, "Renseignements généraux"},
    {6, "Droits d'accès"},
    {7, "Familles Articles : Saisie"},
    {8, "Familles Articles : Suppression"},
    {9, "Familles Articles : Impression"},
    {10, "Familles Ouvrages : Saisie"},
    {11, "Familles Ouvrages : Suppression"},
    {12, "Familles Ouvrages : Impression"},
    {13, "Lettres-type : Saisie"},
    {14, "Lettres-type : Suppression"},
    {15, "Métrés-type : Saisie"},
    {16, "Métrés-type : Suppression"},
    {17, "Tva"},
    {18, "Modes de règlement : Saisie"},
    {19, "Modes de règlement : Suppression"},
    {20, "Modes de règlement : Impression"},
    {21, "Paramétrage Comptabilité"},
    {22, "Paramétrage Paye"},
    {23, "Etats des devis"},
    {24, "Rubriques salariés"},
    {25, "Planning des sauvegardes"},
    {26, "Suppléments des fiches"},
    {27, "Articles : Saisie"},
    {28, "Articles : Suppression"},
    {29, "Articles : Edition"},
    {30, "Articles : Modification globale"},
    {31, "Articles : Mise à jour des tarifs"},
    {32, "Ouvrages : Saisie"},
    {33, "Ouvrages : Suppression"},
    {34, "Ouvrages : Edition"},
    {35, "Ouvrages : Modification globale"},
    {36, "Ouvrages : Mise à jour des coefficients"},
    {37, "Ouvrages : Modification des composantes"},
    {38, "Ouvrages : Recalcul"},
    {39, "Clients : Saisie"},
    {40, "Clients : Suppression"},
    {41, "Clients : Editions"},
    {42, "Clients : Mailing"},
    {43, "Fournisseurs : Saisie"},
    {44, "Fournisseurs : Suppression"},
    {45, "Fournisseurs : Edition"},
    {46, "Salariés : Saisie"},
    {47, "Salariés : Suppression"},
    {48, "Salariés : Edition"},
    {49, "Devis : Saisie"},
    {50, "Devis : Suppression"},
    {51, "Devis : Edition"},
    {52, "Devis : Actua. des tarifs"},
    {53, "Devis : Actua. des références"},
    {54, "Devis : Prévisions"},
    {55, "Devis : Transfert"},
    {56, "Facture : Saisie"},
    {57, "Facture : Suppression"},
    {58, "Facture : Edition"},
    {59, "Facture : Avancement"},
    {60, "Commandes Fournisseurs : Saisie"},
    {61, "Commandes Fournisseurs : Suppression"},
    {62, "Commandes Fournisseurs : Edition"},
    {63, "Commandes automatiques"},
    {64, "Tableau de bord"},
    {65, "Suivi des consommations"},
    {66, "Suivi de la main d'oeuvre"},
    {67, "Analyse des consommations"},
    {68, "Analyse de la main d'oeuvre"},
    {69, "Analyse de la rentabilité"},
    {70, "Transfert en paye"},
    {71, "Statistiques Chantiers"},
    {72, "Statistiques Clients"},
    {73, "Factures Fournisseurs : Saisie"},
    {74, "Factures Fournisseurs : Suppression"},
    {75, "Factures Fournisseurs : Edition"},
    {76, "Paramétrage Financier"},
    {77, "Accès à ZUVKYB Financier"},
    {78, "Accès à ZUVKYB Comptabilité"},
    {79, "Edition journal des devis"},
    {80, "Edition journal des achats"},
    {81, "Edition journal des ventes"},
    {82, "Transfert en comptabilité"},
    {83, "Edition Tva sur encaissement"},
    {84, "Entrées / Sorties : Saisie"},
    {85, "Entrées / Sorties : Suppression"},
    {86, "Entrées / Sorties : Edition"},
    {87, "Inventaire : Saisie"},
    {88, "Inventaire : Edition"},
    {89, "Réapprovisionnement"},
    {90, "Paramétrages des éditions"},
    {91, "Editions archivées"},
    {92, "Paramétrage des imprimantes"},
    {93, "Gestion de télécopie"},
    {94, "Sauvegarde"},
    {95, "Restauration"},
    {96, "Méthodes de sauvegardes"},
    {97, "Réorganisation des fichiers"},
    {98, "Import : Saisie"},
    {99, "Import : Suppression"},
    {100, "Interface Bibliothèques"},
    {101, "Copie de dossier"},
    {102, "Purges"},
    {103, "Paramétrage du calendrier"},
    {104, "Administration de l'interface"},
    {105, "Bon de commande BatiPrix"},
    {106, "Préférences"},
    {107, "Export"},
    {109, "Devis : Import/Export"},
};

} // namespace

// The rights catalogue: one row per right a user may be denied.
TableDecl SysDroits()
{
    // No key or index is declared on this table, so keeping each code to a single row rests on the
    // array having no duplicates.
    TableDecl t(QStringLiteral("SysDroits"));
    // Text although the array holds integers, so sorting on this column compares characters: "100"
    // comes before "27". Keep the given row order, or convert to a number, to list the rights in
    // sequence.
    t.text("Code", 10);
    // Labels added to the array have to fit in these 50 characters, counted after decoding, where
    // an accented letter is one character and not two bytes.
    t.text("Nom", 50);
    // Each pass adds one row as column and value pairs, whose names must match the two columns
    // declared above. fromUtf8 matters for labels such as "Métrés-type : Saisie": read as Latin-1,
    // each "é" would become two wrong characters.
    for (const Right& r : kRights)
        t.row({{QStringLiteral("Code"), QString::number(r.code)},
               {QStringLiteral("Nom"), QString::fromUtf8(r.label)}});
    return t;
}

} // namespace schema::company
