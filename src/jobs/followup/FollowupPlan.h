#pragma once

#include "jobs/followup/Forecasts.h"
#include "jobs/followup/SupportLines.h"

#include <QHash>
#include <QString>

#include <vector>

// What one support document gives a follow-up, worked out in memory before
// anything is written: its tranches with their planned figures and its
// planned consumption per tranche and article.
namespace followup {

struct PlannedTranche {
    int numBuf = 0;
    QString nom;
    int niveau = 0;
    int parent = -1; // index in the plan's tranches; -1 at the top
    int ordre = 0;
    double quantite = 0;
    QString unite;
    bool ssTraitee = false;
    Forecasts prev;
};

struct PlannedConsumption {
    int tranche = -1; // index in the plan's tranches; -1 for the site as a whole
    QString codeElem;
    double quantite = 0;
    QString unite;
    double prix = 0;
    double fg = 0;
};

// The supplies of a follow-up that name no article, numbered "(n)": one
// code per label, compared as the engine compares texts (whatever the case).
class UnreferencedSupplies {
public:
    struct Entry {
        QString code;
        QString libelle;
        double prix = 0;
        bool stored = false;  // a row of SuiviConsoLib already
        bool changed = false; // its label or price is to be written
    };

    explicit UnreferencedSupplies(int counter = 0) : counter_(counter) {}
    // A stored row; the first one of a label keeps it.
    void addStored(const QString& code, const QString& libelle);
    // The code of the line's label (numbered when new), its price noted.
    QString codeFor(const QString& libelle, double prix);

    int counter() const { return counter_; }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    int counter_ = 0;
    std::vector<Entry> entries_;
    QHash<QString, int> byLabel_;
};

struct PlanRules {
    QChar typeSupport = QLatin1Char('D');
    QString support;
    int orderBase = 1000;
    double currencyFactor = 1; // document's currency into the company's
    int unitPriceDecimals = 2;
    int amountDecimals = 2;
    bool companyInEuros = true;
};

struct Plan {
    std::vector<PlannedTranche> tranches;
    std::vector<PlannedConsumption> consumption;
};

Plan planSupport(const std::vector<SupportLine>& lines, const PlanRules& rules, UnreferencedSupplies& labels);

// A label as the unreferenced supplies keep it: trailing blanks removed,
// 50 characters.
QString supplyLabel(const QString& libelle);

} // namespace followup
