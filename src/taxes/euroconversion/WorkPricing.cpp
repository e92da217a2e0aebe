/*
 * Holds one process-wide factory and opens pricers from it, falling back, when none is installed,
 * on a pricer that raises an error at the first work.
 */
#include "taxes/euroconversion/WorkPricing.h"

#include "platform/runtime/RuntimeError.h"

namespace euroconversion {

namespace {

WorkPricerFactory& factory()
{
    static WorkPricerFactory f;
    return f;
}

} // namespace

void setWorkPricerFactory(WorkPricerFactory f)
{
    factory() = std::move(f);
}

WorkPricer openWorkPricer()
{
    if (factory())
        return factory()();
    return [](const QString&) -> int {
        throw runtime::RuntimeError(445, QStringLiteral("Le calcul des ouvrages n'est pas disponible."));
    };
}

} // namespace euroconversion
