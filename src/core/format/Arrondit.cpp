#include "core/format/Arrondit.h"

#include <cmath>

namespace {

double facteur(int decimales)
{
    return decimales > 0 ? std::pow(10.0, decimales) : 1.0;
}

// 0.500001 rather than 0.5: a value meant to end in 5 but stored just below
// it (2.675) still rounds up.
double unitesArrondies(double valeur, double f)
{
    return std::floor(valeur * f + 0.500001);
}

} // namespace

double Arrondit(double valeur, int decimales)
{
    const double f = facteur(decimales);
    return unitesArrondies(valeur, f) / f;
}

double ArronditSuperieur(double valeur, int decimales)
{
    const double f = facteur(decimales);
    const double unites = unitesArrondies(valeur, f);
    // One more unit computed from the integer count, so no error piles up.
    return unites / f < valeur ? (unites + 1.0) / f : unites / f;
}
