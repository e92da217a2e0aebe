#pragma once

// Amounts of a document in its own currency, in euros and in francs.
namespace printvalues {

struct Money {
    bool euro = false;          // the document is kept in euros
    double rate = 1;            // francs for one euro
    int decimals = 2;           // of totals

    double inEuros(double value) const;
    double inFrancs(double value) const;
    // A value of a document kept in the other currency, in this one's.
    double fromOther(double value, bool otherEuro) const;
};

Money documentMoney(bool euro);
// A quotient times 100, 0 when the base is 0.
double percent(double value, double base, int decimals);

} // namespace printvalues
