#pragma once

#include <QChar>

// The company's currency as the rest of the program sees it.

// Francs for one euro; the legal rate when the company gives none.
double TauxEuro();
// "E" for a company keeping its amounts in euros, "F" otherwise; loads the
// rate from the open company's settings.
void InitialiseMonnaie(bool euro);
QChar currencySymbol();

namespace company {
inline constexpr double kLegalEuroRate = 6.55957;
// Back to the state of no company open.
void resetCurrency();
} // namespace company
