#pragma once

#include "estimate_tools/consumption/ForecastLines.h"
#include "platform/dao/Forward.h"

#include <QString>

#include <vector>

// The work table of the consumption forecast: "TempPrev" followed by the
// workstation's two-digit number, so that workstations never share one.
namespace consumption {

QString forecastTableName(const QString& poste);
// The name for this workstation.
QString forecastTableName();

// Drops the table; a missing one is no fault.
void dropForecastTable(dao::Database& db, const QString& table);

// Empties the table, making it first when it is missing; throws the
// engine's errors.
void emptyForecastTable(dao::Database& db, const QString& table);

// Empties the table, then writes `rows` into it in one transaction.
void writeForecastRows(dao::Database& db, const QString& table, const std::vector<ForecastRow>& rows);

} // namespace consumption
