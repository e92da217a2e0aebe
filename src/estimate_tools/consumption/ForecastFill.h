#pragma once

#include "estimate_tools/consumption/ForecastLines.h"

#include <QString>

#include <optional>
#include <vector>

namespace dao {
class Database;
}

// One estimate exploded into the work table.
namespace consumption {

// The lines of estimate `code` in line order, each with the supplier of its
// article's main purchase price; none when the estimate or its first line
// is missing.
std::optional<std::vector<ForecastLine>> readForecastLines(dao::Database& db, const QString& code,
                                                            bool& devisEuro);

// Empties the table, then fills it with the rows of estimate `code` in the
// company's currency; false, with the table left empty, when the estimate
// or its first line is missing.
bool fillForecastTable(dao::Database& db, const QString& table, const QString& code, ForecastLabels& libelles);

} // namespace consumption
