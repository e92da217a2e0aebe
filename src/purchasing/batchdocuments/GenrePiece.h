#pragma once

#include <QString>

namespace purchasing {

// What a batch print or deletion knows of a kind of document: estimates
// ("DEVCLI"), invoices ("FACCLI") or supplier orders ("CMDFOU").
struct GenrePiece {
    QString type;
    QString table;
    QString lignes;
    QString postes;      // footer lines; none for orders
    QString tiers;       // the party table
    QString champDate;
    QString champTiers;
    QString edition;
    QString mot;         // "devis", "factures", "commandes"
    QString zone;        // "Devis", "Facture", "Commande"
    QString aucun;       // "Aucun devis", ...
    QString singulier;   // " devis supprimé." ...
    QString pluriel;     // " devis supprimés." ...
    int droitImpression = 0;
    int droitSuppression = 0;
    bool commande = false;
    bool facture = false;
};

// Any other type is refused with a RuntimeError.
const GenrePiece& genrePiece(const QString& type);

} // namespace purchasing
