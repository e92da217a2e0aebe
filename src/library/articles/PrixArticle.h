#pragma once

#include <QString>

#include <functional>

// The chain of an article's prices: dry cost, overhead rate, cost price,
// profit rate, coefficient, sale price, and what follows from them (price
// including VAT, net margin and its percentage). Stored as doubles, rounded
// where the chain rounds: prices to the unit-price decimals, rates to 4,
// the coefficient to 6, the margin percentage to 2.
struct PrixArticle {
    double PA = 0;    // dry cost
    double Fg = 0;    // overhead rate, %
    double Pr = 0;    // cost price
    double Ben = 0;   // profit rate, %
    double coef = 0;  // coefficient
    double Pv = 0;    // sale price excluding VAT
    int CodeTva = 0;
    double PvTTC = 0;       // not stored
    double Marge = 0;       // net margin, not stored
    double MargePct = 0;    // net margin in percent, not stored
};

// A coefficient of 999.999999 (with a profit rate of 999.9999) marks a sale
// price fixed by hand on an article without cost: it is never derived.
inline constexpr double kCoefPrixFixe = 999.999999;
inline constexpr double kBenPrixFixe = 999.9999;

// The chain from the dry cost: cost price, sale price (unless fixed), price
// including VAT (rate of the company's VAT list), margins. `decPU`: the
// company's unit-price decimals.
void CalculePrixArticle(PrixArticle& p, int decPU);

// The coefficient from the overhead and profit rates. With `confirmer` (a
// rate was typed) a coefficient below 1 on an article with a cost is
// confirmed first; false when the user refuses.
bool CalculeCoefficientArticle(PrixArticle& p, bool confirmer);
