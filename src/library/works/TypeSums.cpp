/*
 * Turns component prices into the prices of a work. Lines are first added up by type, each product
 * rounded to the total decimals, then roundSums brings the sums to the unit-price decimals, and
 * rollUp derives the prices from them. No state is kept between calls, so callers must follow that
 * order themselves.
 */
#include "library/works/TypeSums.h"

#include "core/format/Arrondit.h"

namespace works {

namespace {

double total(const std::array<double, 3>& parts)
{
    return parts[0] + parts[1] + parts[2];
}

// The rate shared by every type that has a dry cost: 0 when none has one,
// -1 when they differ.
double singleRate(const TypeSums& sums, const std::array<double, 3>& rates)
{
    bool found = false;
    double rate = 0;
    for (int t = Supply; t <= Equipment; ++t) {
        // A type without dry cost has no say: with purchases of 100, 50 and 0, rates of 10, 10 and
        // 25 still give 10.
        if (sums.purchase[t] == 0)
            continue;
        if (!found) {
            rate = rates[t];
            found = true;
        } else if (rates[t] != rate) {
            return -1;
        }
    }
    return rate;
}

} // namespace

int elementType(const QString& type)
{
    if (type == QLatin1String("F"))
        return Supply;
    if (type == QLatin1String("M"))
        return Labour;
    if (type == QLatin1String("A"))
        return Equipment;
    return -1;
}

void addArticle(TypeSums& sums, int type, double pa, double pr, double pv, double quantite, const Decimals& d)
{
    // Types outside the three, such as the -1 from elementType, would index past the arrays.
    if (type < Supply || type > Equipment)
        return;
    sums.purchase[type] += Arrondit(pa * quantite, d.total);
    sums.cost[type] += Arrondit(pr * quantite, d.total);
    sums.sale[type] += Arrondit(pv * quantite, d.total);
}

void addSubWork(TypeSums& sums, const TypeSums& sub, double quantite, const Decimals& d)
{
    for (int t = Supply; t <= Equipment; ++t) {
        sums.purchase[t] += Arrondit(sub.purchase[t] * quantite, d.total);
        sums.cost[t] += Arrondit(sub.cost[t] * quantite, d.total);
        sums.sale[t] += Arrondit(sub.sale[t] * quantite, d.total);
    }
}

void roundSums(TypeSums& sums, const Decimals& d)
{
    for (int t = Supply; t <= Equipment; ++t) {
        sums.purchase[t] = Arrondit(sums.purchase[t], d.unitPrice);
        sums.cost[t] = Arrondit(sums.cost[t], d.unitPrice);
        sums.sale[t] = Arrondit(sums.sale[t], d.unitPrice);
    }
}

WorkPrices rollUp(const TypeSums& sums, bool totalDryCost, const WorkPrices& own, bool roundTypeCosts,
                  const Decimals& d)
{
    WorkPrices p;
    p.PA = Arrondit(total(sums.purchase), d.unitPrice);
    if (totalDryCost) {
        p.Fg = own.Fg;
        p.Ben = own.Ben;
        const double rate = singleRate(sums, own.Fg);
        // A shared rate is applied once to the total, which avoids adding up rounding gaps: three
        // costs of 0.33 at 10 % give 1.09, while rounding each type first would give 1.08.
        if (rate >= 0) {
            p.Pr = Arrondit(p.PA * (1 + rate / 100), d.unitPrice);
        } else {
            double cost = 0;
            for (int t = Supply; t <= Equipment; ++t) {
                const double part = sums.purchase[t] * (1 + own.Fg[t] / 100);
                cost += roundTypeCosts ? Arrondit(part, d.unitPrice) : part;
            }
            p.Pr = Arrondit(cost, d.unitPrice);
        }
        p.Pv = Arrondit(p.Pr * (1 + own.Ben / 100), d.unitPrice);
        return p;
    }
    // Rates are worked back from the sums: a dry cost of 80 and a cost of 100 give 25. A zero dry
    // cost gives rate 0 to avoid the division, yet that type's cost still counts in Pr.
    for (int t = Supply; t <= Equipment; ++t)
        p.Fg[t] = sums.purchase[t] == 0 ? 0 : Arrondit((sums.cost[t] / sums.purchase[t] - 1) * 100, 4);
    p.Pr = Arrondit(total(sums.cost), d.unitPrice);
    p.Pv = Arrondit(total(sums.sale), d.unitPrice);
    p.Ben = p.Pr == 0 ? 0 : Arrondit((p.Pv / p.Pr - 1) * 100, 4);
    return p;
}

} // namespace works
