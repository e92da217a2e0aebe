/*
 * Joins Prev, a value part and a kind part, so both name tables must follow the enums' order:
 * CostPrice of Equipment gives PrevPrMat.
 */
#include "jobs/followup/Forecasts.h"

namespace followup {

QString forecastField(ForecastKind kind, bool subcontracted, ForecastValue value)
{
    static const char* const kinds[] = {"Four", "MO", "Mat"};
    static const char* const values[] = {"Deb", "Pr", "Pv", "Tps"};
    if (kind == Supplies && value == Time)
        return {};
    return QStringLiteral("Prev") + QLatin1String(values[value]) + QLatin1String(kinds[kind])
           + (subcontracted ? QStringLiteral("SsTrait") : QString());
}

} // namespace followup
