/*
 * Builds a ChangeTarif in one expression for test tables; the value is a percentage unless pct is
 * false.
 */
#pragma once

#include "library/pricechanges/ChangeTarif.h"

namespace pricechange_tests {

inline ChangeTarif change(char code, double v, bool fixe, bool pct = true)
{
    ChangeTarif c;
    c.code = QLatin1Char(code);
    c.valeur = v;
    c.pourcentage = pct;
    c.pvFixe = fixe;
    return c;
}

} // namespace pricechange_tests
