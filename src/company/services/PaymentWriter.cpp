/*
 * Stores the factory for payment writers; an empty one is tested first, since calling it would
 * throw.
 */
#include "company/services/PaymentWriter.h"

namespace {

PaymentWriterMaker& paymentWriterMaker()
{
    static PaymentWriterMaker m;
    return m;
}

} // namespace

void setPaymentWriterMaker(PaymentWriterMaker m)
{
    paymentWriterMaker() = std::move(m);
}

std::unique_ptr<EcrivainReglements> EcrivainReglementsFinancier()
{
    return paymentWriterMaker() ? paymentWriterMaker()() : nullptr;
}
