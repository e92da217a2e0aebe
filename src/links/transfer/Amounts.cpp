/*
 * Rounding and balancing arithmetic for pieces: sums signed amounts and shares out rounding
 * differences without losing a unit.
 */
#include "links/transfer/Amounts.h"
#include "links/transfer/PieceRecord.h"

#include "core/format/Arrondit.h"

#include <cmath>

namespace accountingtransfer {

double roundAmount(double value, int decimals)
{
    return value < 0 ? -Arrondit(-value, decimals) : Arrondit(value, decimals);
}

double pieceBalance(const Piece& piece)
{
    double sum = 0;
    for (const PieceRecord& r : piece)
        sum += r.amount;
    return sum;
}

void spreadInTenths(std::array<double, 6>& values, const std::vector<int>& codes, double difference, int decimals)
{
    const double unit = std::pow(10.0, -std::max(decimals, 0));
    double remaining = roundAmount(difference, decimals);
    if (codes.empty() || remaining == 0)
        return;
    // With 2 decimals, 0.05 over codes 1 and 2 has a tenth below one unit, so the step is 0.01:
    // code 1 ends with 0.03 and code 2 with 0.02. Codes index `values` directly and must lie
    // within 0 to 5.
    const double step = std::max(Arrondit(std::fabs(remaining) / 10, decimals), unit);
    while (remaining != 0) {
        for (const int code : codes) {
            if (remaining == 0)
                break;
            const double part = std::min(step, std::fabs(remaining)) * (remaining < 0 ? -1 : 1);
            values[code] = roundAmount(values[code] + part, decimals);
            remaining = roundAmount(remaining - part, decimals);
        }
    }
}

} // namespace accountingtransfer
