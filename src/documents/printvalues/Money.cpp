/*
 * Converts amounts between francs and euros at a rate in francs for one euro. Converted amounts
 * are rounded to the decimals of totals, while one already in the wanted currency comes back as it
 * is, unrounded.
 */
#include "documents/printvalues/Money.h"

#include "company/settings/Monnaie.h"
#include "core/format/Arrondit.h"
#include "core/settings/DocumentSettings.h"

namespace printvalues {

double Money::inEuros(double value) const
{
    return euro ? value : Arrondit(value / rate, decimals);
}

double Money::inFrancs(double value) const
{
    return euro ? Arrondit(value * rate, decimals) : value;
}

double Money::fromOther(double value, bool otherEuro) const
{
    if (otherEuro == euro)
        return value;
    return otherEuro ? Arrondit(value * rate, decimals) : Arrondit(value / rate, decimals);
}

Money documentMoney(bool euro)
{
    Money m;
    m.euro = euro;
    const double rate = currentEuroRate();
    // The rate is also a divisor, so zero or a negative one is replaced by 1.
    m.rate = rate > 0 ? rate : 1;
    m.decimals = documentSettings().DecPTot;
    return m;
}

double percent(double value, double base, int decimals)
{
    return base == 0 ? 0.0 : Arrondit(value / base * 100.0, decimals);
}

} // namespace printvalues
