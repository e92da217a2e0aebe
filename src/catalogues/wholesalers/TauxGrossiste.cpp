/*
 * Compounds overheads and profit, both percentages, into a coefficient and back: 25 and 20 give
 * 1.5.
 */
#include "catalogues/wholesalers/TauxGrossiste.h"

#include "core/format/Arrondit.h"

namespace wholesalers {

double coefficientDe(double Fg, double Ben)
{
    return Arrondit((1 + Fg / 100) * (1 + Ben / 100), 6);
}

double beneficeDe(double coef, double Fg)
{
    return Arrondit((coef / (1 + Fg / 100) - 1) * 100, 4);
}

} // namespace wholesalers
