#pragma once

#include "platform/dao/Forward.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>

// The business of a period on one page: the estimates by state and the
// invoices and credit notes, in the company's currency.
namespace analyses {

struct DashboardSums {
    int count = 0;
    double deb = 0;
    double pr = 0;
    double pv = 0;
    double ht = 0;
    double htNet = 0;
    double tva = 0;
    double ttc = 0;

    void add(const DashboardSums& other, double sign = 1);
    // (HT - direct cost), (HT - cost price), (net HT - cost price), each
    // in percent of its base; 0 when the base is 0.
    std::array<double, 3> margins() const;
};

struct DashboardEstimates {
    QString state;
    DashboardSums sums;
};

struct DashboardCurrency {
    bool euro = true; // the company keeps its amounts in euros
    double rate = 6.55957;
    int decimals = 2;
};

struct DashboardFigures {
    QList<DashboardEstimates> devis;     // by state, in state order
    std::array<DashboardSums, 2> factures; // 0 invoices, 1 credit notes
};

// Both dates count. A progress invoice counts the increase of its HT over
// the previous one for its costs, sale price and HT; net HT, VAT and TTC
// count in full.
DashboardFigures dashboardFigures(dao::Database& db, QDate debut, QDate fin, const DashboardCurrency& monnaie);

} // namespace analyses
