#pragma once

#include "purchasing/autoorders/OrderWorkTables.h"

#include <QStringList>

// Replenishment: the stocked supplies under their safety threshold ordered
// back to their normal level from the supplier of their main tariff.
namespace purchasing {

// "[code]" after "[code]"; empty for all.
struct FiltresCommande {
    QString fournisseurs;
    QString familles;
};

QString filtreCodes(const QStringList& codes);
// An empty filter takes every code.
bool dansFiltre(const QString& filtre, const QString& code);

// Fills this run's work tables; the number of suppliers to order from.
int PrepareReappro(dao::Database& db, const OrderWorkTables& tables, const FiltresCommande& filtres);

// One order per supplier of the recap, in code order: the codes created.
QStringList CreeCommandesReappro(dao::Database& db, const OrderWorkTables& tables);

} // namespace purchasing
