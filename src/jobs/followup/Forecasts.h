#pragma once

#include <QString>

namespace followup {

// The planned figures of a tranche: for supplies, labour and equipment, in
// house and subcontracted, the direct cost, cost price, sale price and time
// (supplies carry no time).
enum ForecastKind { Supplies, Labour, Equipment };
enum ForecastValue { Cost, CostPrice, SalePrice, Time };

struct Forecasts {
    double values[3][2][4] = {};

    double& at(ForecastKind kind, bool subcontracted, ForecastValue value)
    {
        return values[kind][subcontracted ? 1 : 0][value];
    }
    double at(ForecastKind kind, bool subcontracted, ForecastValue value) const
    {
        return values[kind][subcontracted ? 1 : 0][value];
    }
};

// The `SuiviTranche` field of a figure ("PrevDebFour", "PrevTpsMOSsTrait",
// ...); empty for the time of supplies, which has none.
QString forecastField(ForecastKind kind, bool subcontracted, ForecastValue value);

// Every field of the figures, in the order of `forEachForecast`.
template <typename F>
void forEachForecast(F&& f)
{
    for (int kind = Supplies; kind <= Equipment; ++kind)
        for (int sub = 0; sub < 2; ++sub)
            for (int value = Cost; value <= Time; ++value)
                if (kind != Supplies || value != Time)
                    f(ForecastKind(kind), sub == 1, ForecastValue(value));
}

} // namespace followup
