#pragma once

#include <optional>

// The price before a discount of `remise` percent that leaves `net`. None
// when the discount takes everything (100 % or more) and a net remains: no
// price before it exists, and dividing would store an infinite price.
inline std::optional<double> PrixAvantRemise(double net, double remise)
{
    if (net == 0)
        return 0.0;
    if (!(remise < 100))
        return std::nullopt;
    return net / (1 - remise / 100);
}
