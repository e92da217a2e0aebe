/*
 * Numbers the VAT rates in order of first appearance, by a linear search through the rates already
 * met.
 */
#include "taxes/vatreport/RateColumns.h"

#include "core/format/Arrondit.h"

namespace taxes {

double summaryRate(double rate)
{
    return Arrondit(rate, 4);
}

int RateColumns::position(double rate)
{
    // Both sides are rounded before the exact comparison, so 19.6 and 19.600001 share one
    // position.
    const double wanted = summaryRate(rate);
    for (int i = 0; i < rates_.size(); ++i)
        if (summaryRate(rates_[i]) == wanted)
            return i;
    rates_.append(wanted);
    return int(rates_.size()) - 1;
}

} // namespace taxes
