#include "taxes/vatreport/CurrencyFactors.h"

namespace taxes {

namespace {

double conversion(bool fromEuros, bool toEuros, double euroRate)
{
    if (fromEuros == toEuros)
        return 1;
    return toEuros ? 1 / euroRate : euroRate;
}

} // namespace

CurrencyFactors currencyFactors(bool documentInEuros, bool movementInEuros, bool companyInEuros, double euroRate)
{
    // With two currencies, "neither in the company's currency" means the
    // movement and the document share one: both factors convert it.
    CurrencyFactors f;
    f.fdm = conversion(documentInEuros, movementInEuros, euroRate);
    f.fdc = conversion(documentInEuros, companyInEuros, euroRate);
    f.fmc = conversion(movementInEuros, companyInEuros, euroRate);
    return f;
}

} // namespace taxes
