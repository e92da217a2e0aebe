#pragma once

#include <QString>

#include <functional>

// How the conversion prices the works of the open company from their
// converted components. The library sits beside this subsystem, so it
// hands its pricing over at start (the shell installs it; tests too).
namespace euroconversion {

// Prices one work and writes its prices: 0 when written or when there is no
// such work, 1 when the write failed (reported). Raises run-time errors.
using WorkPricer = std::function<int(const QString& code)>;

// Opens a pricer for a pass over many works, whose articles do not change
// meanwhile.
using WorkPricerFactory = std::function<WorkPricer()>;

void setWorkPricerFactory(WorkPricerFactory factory);
// The installed pricer; without one, a pricer that raises an error, so
// that works are never left in francs unnoticed.
WorkPricer openWorkPricer();

} // namespace euroconversion
