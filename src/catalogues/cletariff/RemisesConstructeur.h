#pragma once

#include "platform/dao/Forward.h"

#include <QList>
#include <QString>

// The discounts the user keeps for one manufacturer of the tariff: its
// discount families, then its product families, each with two cascaded
// discounts, and its global discount.
namespace cletariff {

struct LigneRemise {
    QString code; // a family code, a heading, or "" for the blank line
    double remise1 = 0;
    double remise2 = 0;
};

extern const QString kTitreRemises;  // "Familles de remise :"
extern const QString kTitreProduits; // "Familles de produit :"

// The name of the manufacturer, "" when it is unknown.
QString nomConstructeur(dao::Database& societe, const QString& codeFam);
// Its global discount as the list of usual manufacturers shows it.
double remiseGlobale(dao::Database& societe, const QString& codeFam);

// The lines of the grid: the codes that are not numeric under their heading,
// then a blank line when there were some, then the numeric ones under theirs;
// each with the user's discounts, 0 and 0 when none.
QList<LigneRemise> lignesRemise(dao::Database& societe, const QString& codeFam);

// True when a line of the grid takes discounts.
bool ligneSaisissable(const QString& code);

// Writes the lines (a line at 0 and 0 deletes its row), then the global row
// and the manufacturer's global discount, in one transaction.
void enregistreRemises(dao::Database& societe, const QString& codeFam, const QList<LigneRemise>& lignes,
                       double globale);

} // namespace cletariff
