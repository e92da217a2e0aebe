#pragma once

// The factors that carry a document's amounts into the currency of the
// receipt or payment (fdm) and into the company's currency (fdc, and fmc for
// the movement's own amount), between francs and euros.
namespace taxes {

struct CurrencyFactors {
    double fdm = 1;
    double fdc = 1;
    double fmc = 1;
};

// `euroRate`: francs for one euro.
CurrencyFactors currencyFactors(bool documentInEuros, bool movementInEuros, bool companyInEuros, double euroRate);

} // namespace taxes
