#pragma once

#include "documents/engine/LigneDocument.h"

#include <array>

// The price arithmetic of one line or block, shared by the body's block
// recomputation and the update of stored lines, so that both give the same
// prices.
namespace pricing {

struct PricingRules {
    int decPU = 2;
    double tauxEuro = 6.55957;
    bool dossierEuro = false; // gross prices are computed in euros
    bool calculEuro = false;  // net prices: the euro one leads
    double actualisation = 1; // net price = gross price × this
};

// A rate (4 decimals, clamped as an entry of kind `genre`) over a base; 0
// on a base of 0.
double rate(double numerateur, double base, int genre);

// The gross price in the currency of calculation.
double gross(const LinePrices& p, const PricingRules& r);
// Sets it, the other currency by the rate.
void setGross(LinePrices& p, double v, const PricingRules& r);
// Net prices from the gross ones.
void netPrices(LinePrices& p, const PricingRules& r);
// Coefficient, cost price, gross and net prices from cost and rates.
void priceFromRates(LinePrices& p, const PricingRules& r);
// Coefficient and profit rate follow a new gross price.
void ratesFromPrice(LinePrices& p, const PricingRules& r);

// What a block's contents add up to for one unit of its head, per element
// type (supply and free lines, labour, equipment); prices in the currency
// of calculation.
struct BlockSums {
    std::array<double, 3> Deb{};
    std::array<double, 3> Pr{};
    std::array<double, 3> Pv{};
    std::array<double, 3> Temps{};
    double PrU = 0;
    double PvU = 0;
    double PvNetU = 0;
    double PvNetEuroU = 0;
    quint8 Tva = 9; // 9: no code seen yet; 0: the contents disagree
};

// The common VAT code of a block's contents: 0 once two differ.
void addVat(quint8& commun, quint8 code);
// Adds `qte` units of a line or sub-block (a section counts once),
// each product rounded as a stored price.
void addBlock(BlockSums& somme, const BlockSums& e, double qte, int decPTot);

// A section, or a work priced from its contents' prices: the head takes
// the sums and the rates they give.
void pricesFromSums(LinePrices& tete, const BlockSums& s, const PricingRules& r);

// A work priced from its cost with its own overhead rates per type (FgF,
// FgMO, FgMat) and profit rate; returns the cost price of each type.
std::array<double, 3> pricesFromCost(LinePrices& tete, const std::array<double, 3>& deb, const PricingRules& r);

} // namespace pricing
