/*
 * Gives the price multiplier from the document settings, or 1 when no positive euro rate is set.
 */
#include "jobs/followup/CurrencyFactor.h"

#include "core/settings/DocumentSettings.h"
#include "taxes/vatreport/CurrencyFactors.h"

namespace followup {

double currencyFactor(bool inEuros)
{
    const DocumentSettings& s = documentSettings();
    if (s.TauxEuro <= 0)
        return 1;
    return taxes::currencyFactors(inEuros, inEuros, s.DossierEuro, s.TauxEuro).fdc;
}

} // namespace followup
