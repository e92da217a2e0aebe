#include "core/format/Arrondit.h"

#include <array>
#include <cmath>

namespace {

// Totals round every line several times: the usual factors are worked out
// once, by the same call as any other.
constexpr int kKeptFactors = 16;

double scaleFactor(int decimales)
{
    static const std::array<double, kKeptFactors> factors = [] {
        std::array<double, kKeptFactors> f{};
        for (int i = 0; i < kKeptFactors; ++i)
            f[i] = std::pow(10.0, i);
        return f;
    }();
    if (decimales <= 0)
        return 1.0;
    return decimales < kKeptFactors ? factors[decimales] : std::pow(10.0, decimales);
}

// 0.500001 rather than 0.5: a value meant to end in 5 but stored just below
// it (2.675) still rounds up.
double roundedUnits(double valeur, double f)
{
    return std::floor(valeur * f + 0.500001);
}

// From 2^52 units on a double holds no fraction left to round, and the
// scaling itself could overflow to infinity: the value stays as it is.
bool nothingToRound(double valeur, double f)
{
    return !(std::fabs(valeur * f) < 4503599627370496.0);
}

} // namespace

double Arrondit(double valeur, int decimales)
{
    const double f = scaleFactor(decimales);
    if (nothingToRound(valeur, f))
        return valeur;
    return roundedUnits(valeur, f) / f;
}

double ArronditSuperieur(double valeur, int decimales)
{
    const double f = scaleFactor(decimales);
    if (nothingToRound(valeur, f))
        return valeur;
    const double unites = roundedUnits(valeur, f);
    // One more unit computed from the integer count, so no error piles up.
    return unites / f < valeur ? (unites + 1.0) / f : unites / f;
}
