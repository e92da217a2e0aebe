#pragma once

#include "purchasing/autoorders/Reappro.h"

// Automatic orders: the orderable lines of estimates or invoices gathered
// per supplier, then one order per supplier.
namespace purchasing {

struct OptionsCommandesAuto {
    bool factures = false;      // else estimates
    FiltresCommande filtres;
    bool sousTraitance = true;  // false: lines under a subcontracted level are left out
};

// Fills this run's work tables from the documents, in the order given;
// the number of suppliers to order from.
int PrepareCommandesAuto(dao::Database& db, const OrderWorkTables& tables, const QStringList& documents,
                         const OptionsCommandesAuto& options);

// One order per supplier of the recap, in code order: the codes created.
QStringList CreeCommandesAuto(dao::Database& db, const OrderWorkTables& tables);

} // namespace purchasing
