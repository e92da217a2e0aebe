#pragma once

#include "platform/dao/Forward.h"

#include <QString>

// The work tables of the order runs, one pair per workstation: the recap
// by supplier and the lines to order.
namespace purchasing {

struct OrderWorkTables {
    QString recap;
    QString lignes;
};

// `poste`: the workstation's number; this workstation's by default.
OrderWorkTables tablesReappro(const QString& poste = QString());
OrderWorkTables tablesCommandesAuto(const QString& poste = QString());

// Empties the pair, creating each table that is missing with its fields.
void prepareTablesReappro(dao::Database& db, const OrderWorkTables& tables);
void prepareTablesCommandesAuto(dao::Database& db, const OrderWorkTables& tables);

} // namespace purchasing
