#pragma once

#include <QChar>
#include <QDate>

// The company's currency as the rest of the program sees it: the franc/euro
// rate and the end of the franc period, kept in section "Devises" of the
// shared settings, and the currency letter of the open company.

// Francs for one euro, from the settings: 6.55957 written when the key is
// empty or holds the old "6,475"; anything not positive counts as 1.
double TauxEuro();
// "E" for a company keeping its amounts in euros, "F" otherwise, and the
// rate read from the settings, until the next opening.
void InitialiseMonnaie(bool euro);
QChar currencySymbol();
// The rate set by the last opening.
double currentEuroRate();

// The first day after the franc period ("01/01/2002" written when missing).
QDate DateFinFranc();
// True from that day on.
bool EstPeriodeEuro();
bool EstPeriodeEuro(const QDate& today);

namespace company {
inline constexpr double kLegalEuroRate = 6.55957;
// Back to the state of no company open.
void resetCurrency();
} // namespace company
