#pragma once

#include <QList>

// The columns of the monthly summary: each distinct VAT rate met during one
// computation gets the next position, rates compared at 4 decimals.
// Position 0 is the rate 0; positions above `kSummaryColumns` have no
// column in the summary.
namespace taxes {

inline constexpr int kSummaryColumns = 10;

class RateColumns {
public:
    // The rate's position, appended when new.
    int position(double rate);
    void clear() { rates_ = {0.0}; }
    int count() const { return int(rates_.size()); }

private:
    QList<double> rates_{0.0};
};

// A rate as the summary keeps it: rounded to 4 decimals.
double summaryRate(double rate);

} // namespace taxes
