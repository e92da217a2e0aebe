#pragma once

// Amounts kept in both currencies of the franc period. `taux`: francs for
// one euro; `decimales`: the company's decimals of totals.

double francsToEuros(double francs, double taux, int decimales);
double eurosToFrancs(double euros, double taux, int decimales);

// One amount in both currencies, from the one it was given in.
struct MontantDevise {
    double francs = 0;
    double euros = 0;
    static MontantDevise depuis(double valeur, bool enEuro, double taux, int decimales);
    double dans(bool enEuro) const { return enEuro ? euros : francs; }
};

// An amount of one currency in the other when they differ, rounded.
double convertCurrency(double valeur, bool deEuro, bool versEuro, double taux, int decimales);
