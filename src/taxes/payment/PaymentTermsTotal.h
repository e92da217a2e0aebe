#pragma once

#include <optional>

namespace taxes {

// The running total of the percentages of a payment-terms grid, kept rounded
// to 2 decimals so that shares typed as 33.33 + 33.33 + 33.34 reach 100.
class TermsTotal {
public:
    double value() const { return total_; }
    bool complete() const { return total_ == 100; }
    void reset() { total_ = 0; }
    void add(double pour);
    // A "%" cell entered holding `cell`: an empty cell while the total is
    // short receives the rest, which the total then counts.
    std::optional<double> fillOnEntry(double cell);
    // The cell left with `nouvelle`, having held `surEntree` when entered.
    void cellLeft(double nouvelle, double surEntree);
    // The share that completes the total in place of `courante`; the total
    // becomes 100.
    double completeWith(double courante);

private:
    double total_ = 0;
};

} // namespace taxes
