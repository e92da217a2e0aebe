/*
 * Keeps the running percentage total by rounding each sum to 2 decimals or setting exactly 100, so
 * complete() can compare with ==.
 */
#include "taxes/payment/PaymentTermsTotal.h"

#include "core/format/Arrondit.h"

namespace taxes {

void TermsTotal::add(double pour)
{
    total_ = Arrondit(total_ + pour, 2);
}

std::optional<double> TermsTotal::fillOnEntry(double cell)
{
    if (cell != 0 || total_ >= 100)
        return std::nullopt;
    const double rest = Arrondit(100 - total_, 2);
    total_ = 100;
    return rest;
}

void TermsTotal::cellLeft(double nouvelle, double surEntree)
{
    total_ = Arrondit(total_ + nouvelle - surEntree, 2);
}

double TermsTotal::completeWith(double courante)
{
    // With a total of 80 and a cell of 20, the others hold 60 and the share is 40.
    const double share = Arrondit(100 - (total_ - courante), 2);
    total_ = 100;
    return share;
}

} // namespace taxes
