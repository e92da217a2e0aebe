#pragma once

#include <QString>

#include <array>

// The nine sums a work is priced from: dry cost, cost price and sale price
// of its components, each split by the type of the article that brings it
// (supply "F", labour "M", equipment "A"). The same core prices stored
// works and the lines of the work record form.
namespace works {

enum ElementType { Supply = 0, Labour = 1, Equipment = 2 };
// -1 for any other type (works, text lines): such a component adds nothing.
int elementType(const QString& type);

struct TypeSums {
    std::array<double, 3> purchase{};  // dry cost
    std::array<double, 3> cost{};
    std::array<double, 3> sale{};
};

struct Decimals {
    int unitPrice = 2;
    int total = 2;
};

// An article component: its prices times the quantity, each rounded to the
// total decimals, added to its type.
void addArticle(TypeSums& sums, int type, double pa, double pr, double pv, double quantite, const Decimals& d);
// A sub-work component: each of its sums times the quantity, rounded to
// the total decimals, added to the same sum.
void addSubWork(TypeSums& sums, const TypeSums& sub, double quantite, const Decimals& d);
// Every sum rounded to the unit-price decimals.
void roundSums(TypeSums& sums, const Decimals& d);

struct WorkPrices {
    double PA = 0;
    double Pr = 0;
    double Pv = 0;
    std::array<double, 3> Fg{};  // FgF, FgMO, FgMat
    double Ben = 0;
};

// The prices of a work from its sums. In mode "D" (`totalDryCost`) the
// work's own rates (`own.Fg`, `own.Ben`) give the cost and sale prices;
// otherwise the rates are derived from the components. `roundTypeCosts`:
// with differing rates each type's cost is rounded before the sum (stored
// works) or not (the record form).
WorkPrices rollUp(const TypeSums& sums, bool totalDryCost, const WorkPrices& own, bool roundTypeCosts,
                  const Decimals& d);

} // namespace works
