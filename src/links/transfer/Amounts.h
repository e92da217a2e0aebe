#pragma once

#include <array>
#include <vector>

namespace accountingtransfer {

// Rounds away from zero alike on both sides (a credit of -0.005 rounds as
// a debit of 0.005 does).
double roundAmount(double value, int decimals);

// Spreads `difference` over `values[code]` for the codes given, in steps of
// a tenth of it (rounded, at least one unit of the last decimal), cycling
// over the codes until nothing is left.
void spreadInTenths(std::array<double, 6>& values, const std::vector<int>& codes, double difference, int decimals);

} // namespace accountingtransfer
