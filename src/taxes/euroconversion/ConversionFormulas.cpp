/*
 * Turns franc prices into euros, rounding at each step so that a later figure follows from the
 * rounded ones before it.
 */
#include "taxes/euroconversion/ConversionFormulas.h"

#include "core/format/Arrondit.h"

namespace euroconversion {

double toEuro(double francs, double rate, int decPU)
{
    // The rate must not be 0. At 6.55957 with 2 decimals, 100 francs give 15.24.
    return Arrondit(francs / rate, decPU);
}

SupplierPrice convertSupplierPrice(double PAPublic, double RemiseFour, double rate, int decPU)
{
    SupplierPrice p;
    p.PAPublic = toEuro(PAPublic, rate, decPU);
    p.PaNet = Arrondit(p.PAPublic * (1 - RemiseFour / 100), decPU);
    return p;
}

ArticlePrices convertArticle(const ArticlePrices& francs, double purchase, QChar option, double rate, int decPU)
{
    ArticlePrices e = francs;
    e.PA = purchase;
    e.Pr = Arrondit(e.PA * (1 + francs.Fg / 100), decPU);
    // Here Ben stays as copied and gives Pv. With any other option Pv is converted and Ben
    // follows: Pr 10 and Pv 12.5 give 25.
    if (option == kKeepProfit) {
        e.Pv = Arrondit(e.Pr * (1 + francs.Ben / 100), decPU);
    } else {
        e.Pv = toEuro(francs.Pv, rate, decPU);
        e.Ben = e.Pr == 0 ? 0 : Arrondit(100 * (e.Pv / e.Pr - 1), 4);
    }
    // PA is 0 when the supplier row is missing; the test avoids dividing by it.
    e.coef = e.PA == 0 ? 0 : Arrondit(e.Pv / e.PA, 6);
    return e;
}

} // namespace euroconversion
