/*
 * Stores the factory for payment readers and hands each one made to its caller.
 */
#include "company/services/PaymentsReader.h"

namespace {

PaymentsReaderMaker& maker()
{
    static PaymentsReaderMaker m;
    return m;
}

} // namespace

void setPaymentsReaderMaker(PaymentsReaderMaker m)
{
    maker() = std::move(m);
}

std::unique_ptr<LecteurReglements> ObjetReglements()
{
    return maker() ? maker()() : nullptr;
}
