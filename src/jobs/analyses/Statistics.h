#pragma once

#include "jobs/analyses/Dashboard.h"
#include "platform/dao/Forward.h"

#include <QDate>
#include <QString>
#include <QStringList>

// Planned against actual figures over a period, per job site (a copy of
// SysStatCht) or per customer (a copy of SysStatCli).
namespace analyses {

struct StatisticsRequest {
    bool parChantier = true;
    QStringList codes; // empty: every site or customer, in code order
    QDate debut;
    QDate fin;
    DashboardCurrency monnaie;
    int unitPriceDecimals = 2;
};

// Fills the emptied `table`; gives the number of rows written.
int statistiques(dao::Database& db, const QString& table, StatisticsRequest request);

// What the print reads: the work table sorted ascending on the chosen
// column ("1" to "5" for sites, "1" to "6" for customers).
QString statistiquesSelect(const QString& table, bool parChantier, const QString& classement);

} // namespace analyses
