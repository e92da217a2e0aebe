#pragma once

#include "platform/dao/Forward.h"

#include <QString>
#include <QStringList>

#include <vector>

// Supplier orders written straight into the order tables by the automatic
// runs: header, lines and totals, no destinations.
namespace purchasing {

struct LigneACommander {
    QString typeLig;
    QString codeElem;
    QString libelle;
    QString unite;
    double qte = 0;
    double pa = 0;
    double remise = 0;
    double paNet = 0;
    int codeTva = 0;
};

// A line's amount excluding VAT as the order totals it; the lists of orders
// to create add up the same amounts, so they show what the orders will total.
double MontantHTLigne(const LigneACommander& l);

// A label on one line of at most 100 characters.
QString libelleLigne(const QString& libelle);

// Writes one order to `fournisseur` in one transaction and gives its code
// (empty when nothing was written). The code is the next free one, else
// "AUTO" and four digits counted by `compteur`, taken free while the
// transaction holds the table, so no two workstations share one.
QString CreeCommande(dao::Database& db, const QString& fournisseur, const std::vector<LigneACommander>& lignes,
                     int& compteur);

// "i#2 / 2 commandes générées.@@Première commande : …@Dernière commande : …"
QString MessageCommandesGenerees(int creees, int listees, const QString& premiere, const QString& derniere);

} // namespace purchasing
