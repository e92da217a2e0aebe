/*
 * Computes a line's prices and rates in two currencies, rounding prices to the document's
 * decimals. A single line goes from rates to price or back from price to rates; a block adds up
 * its children with addBlock() and then takes its prices from the sums, or is priced from its
 * costs by type. Either way the gross price passes through setGross(), which keeps both currencies
 * in step.
 */
#include "documents/engine/LinePricing.h"

#include "core/format/Arrondit.h"
#include "core/format/BorneValeurSaisie.h"

namespace pricing {

namespace {

double pu(double v, const PricingRules& r) { return Arrondit(v, r.decPU); }
// A rate of zero or less counts as 1, so the divisions below cannot meet a zero.
double taux(const PricingRules& r) { return r.tauxEuro > 0 ? r.tauxEuro : 1; }

} // namespace

// A percentage to four decimals: 25 on a base of 150 gives 16.6667. A zero base gives 0.
double rate(double numerateur, double base, int genre)
{
    if (base == 0)
        return 0;
    double v = Arrondit(numerateur / base * 100, 4);
    BorneValeurSaisie(genre, v);
    return v;
}

double gross(const LinePrices& p, const PricingRules& r) { return r.dossierEuro ? p.PvEuro : p.Pv; }

void setGross(LinePrices& p, double v, const PricingRules& r)
{
    if (r.dossierEuro) {
        p.PvEuro = v;
        p.Pv = pu(v * taux(r), r);
    } else {
        p.Pv = v;
        p.PvEuro = pu(v / taux(r), r);
    }
}

// The second currency is converted from the rounded net price of the first, not from its own gross
// price.
void netPrices(LinePrices& p, const PricingRules& r)
{
    if (r.calculEuro) {
        p.PvNetEuro = pu(p.PvEuro * r.actualisation, r);
        p.PvNet = pu(p.PvNetEuro * taux(r), r);
    } else {
        p.PvNet = pu(p.Pv * r.actualisation, r);
        p.PvNetEuro = pu(p.PvNet / taux(r), r);
    }
}

// The gross price comes from the cost and the coefficient, not from the rounded Pr. Deb 100, Fg 20
// and Ben 25 give coef 1.5, Pr 120 and a gross price of 150.
void priceFromRates(LinePrices& p, const PricingRules& r)
{
    p.coef = Arrondit((1 + p.Fg / 100) * (1 + p.Ben / 100), 6);
    p.Pr = pu(p.Deb * (1 + p.Fg / 100), r);
    setGross(p, pu(p.Deb * p.coef, r), r);
    netPrices(p, r);
}

// Deb, Pr and the gross price must be set beforehand; Fg is not touched.
void ratesFromPrice(LinePrices& p, const PricingRules& r)
{
    p.coef = p.Deb != 0 ? Arrondit(gross(p, r) / p.Deb, 6) : 0;
    BorneValeurSaisie(9, p.coef);
    p.Ben = rate(gross(p, r) - p.Pr, p.Pr, 8);
}

// Code 9 is neutral and 0 means mixed: starting from 9, codes 2 and 2 give 2, then 3 gives 0,
// which stays.
void addVat(quint8& commun, quint8 code)
{
    if (code == 9)
        return;
    if (commun == 9)
        commun = code;
    else if (commun != code)
        commun = 0;
}

void addBlock(BlockSums& somme, const BlockSums& e, double q, int dec)
{
    // Each product is rounded before it is added: two children of 0.333 times 3, at two decimals,
    // add up to 2.00, not 1.998.
    auto fois = [&](double v) { return Arrondit(v * q, dec); };
    for (std::size_t k = 0; k < 3; ++k) {
        somme.Deb[k] += fois(e.Deb[k]);
        somme.Pr[k] += fois(e.Pr[k]);
        somme.Pv[k] += fois(e.Pv[k]);
        somme.Temps[k] += Arrondit(e.Temps[k] * q, 2);
    }
    somme.PrU += fois(e.PrU);
    somme.PvU += fois(e.PvU);
    somme.PvNetU += fois(e.PvNetU);
    somme.PvNetEuroU += fois(e.PvNetEuroU);
    addVat(somme.Tva, e.Tva);
}

void pricesFromSums(LinePrices& tete, const BlockSums& s, const PricingRules& r)
{
    tete.Deb = pu(s.Deb[0] + s.Deb[1] + s.Deb[2], r);
    tete.FgF = rate(s.Pr[0] - s.Deb[0], s.Deb[0], 6);
    tete.FgMO = rate(s.Pr[1] - s.Deb[1], s.Deb[1], 6);
    tete.FgMat = rate(s.Pr[2] - s.Deb[2], s.Deb[2], 6);
    tete.Pr = pu(s.PrU, r);
    setGross(tete, pu(s.PvU, r), r);
    tete.Fg = rate(tete.Pr - tete.Deb, tete.Deb, 6);
    ratesFromPrice(tete, r);
    // Net prices come from the children's sums, so `actualisation` is not applied again here.
    tete.PvNet = pu(s.PvNetU, r);
    tete.PvNetEuro = pu(s.PvNetEuroU, r);
}

std::array<double, 3> pricesFromCost(LinePrices& tete, const std::array<double, 3>& deb, const PricingRules& r)
{
    const std::array<double, 3> fg{tete.FgF, tete.FgMO, tete.FgMat};
    const double cout = deb[0] + deb[1] + deb[2];
    tete.Deb = pu(cout, r);
    std::array<double, 3> pr{};
    double somme = 0;
    bool memeTaux = true;
    double commun = 0;
    bool vu = false;
    for (std::size_t k = 0; k < 3; ++k) {
        pr[k] = deb[k] * (1 + fg[k] / 100);
        somme += pr[k];
        // A type without cost has no say in the common rate: costs 100, 50, 0 at rates 20, 20, 35
        // still give Fg 20 and Pr 180.
        if (deb[k] == 0)
            continue;
        if (vu && fg[k] != commun)
            memeTaux = false;
        commun = fg[k];
        vu = true;
    }
    // One rate for every type: the work's rate is exactly that rate.
    tete.Pr = memeTaux ? pu(cout * (1 + commun / 100), r) : pu(somme, r);
    tete.Fg = memeTaux && vu ? commun : rate(tete.Pr - tete.Deb, tete.Deb, 6);
    setGross(tete, pu(tete.Pr * (1 + tete.Ben / 100), r), r);
    tete.coef = tete.Deb != 0 ? Arrondit(gross(tete, r) / tete.Deb, 6) : 0;
    BorneValeurSaisie(9, tete.coef);
    netPrices(tete, r);
    // The costs by type are returned unrounded.
    return pr;
}

} // namespace pricing
