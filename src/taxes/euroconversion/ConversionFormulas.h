#pragma once

#include <QChar>

// The arithmetic of the conversion of a franc company to euros: amounts are
// divided by the rate (francs for one euro) and rounded to the unit-price
// decimals.
namespace euroconversion {

// R(x / rate).
double toEuro(double francs, double rate, int decPU);

// A supplier's price row: the public price converted, the net price worked
// again from it and the discount.
struct SupplierPrice {
    double PAPublic = 0;
    double PaNet = 0;
};
SupplierPrice convertSupplierPrice(double PAPublic, double RemiseFour, double rate, int decPU);

// The price columns of an article.
struct ArticlePrices {
    double PA = 0;
    double Fg = 0;
    double Pr = 0;
    double Ben = 0;
    double coef = 0;
    double Pv = 0;
};

// Options of the library prices: keep the selling price or the profit rate.
inline constexpr QChar kKeepSellingPrice = QLatin1Char('P');
inline constexpr QChar kKeepProfit = QLatin1Char('B');

// The article in euros. `purchase` is the euro purchase price already
// chosen: the converted net price of its default supplier row (0 when that
// row is missing), or R(PA / rate) when it has none.
ArticlePrices convertArticle(const ArticlePrices& francs, double purchase, QChar option, double rate, int decPU);

} // namespace euroconversion
