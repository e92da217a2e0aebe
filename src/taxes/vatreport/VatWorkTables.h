#pragma once

#include "platform/dao/Forward.h"
#include "taxes/vatreport/VatReportData.h"

#include <QString>

// This workstation's detail and summary tables of the report: first the
// template's name followed by the workstation's letter, else the
// temporary-table service's copy of the template.
namespace taxes {

inline constexpr auto kDetailTemplate = "SysEditionTVA";
inline constexpr auto kSummaryTemplate = "SysCumulTVA";

struct VatWorkTables {
    QString detail;
    QString summary;

    // The names to try first on the workstation of user-log letter `letter`.
    static VatWorkTables forWorkstation(const QString& letter);
};

// Empties both tables, or has them made, and keeps the names used; false
// when one can neither be emptied nor made.
bool prepareWorkTables(dao::Database& base, VatWorkTables& tables);

// Writes the rows of one computation in one transaction; throws the
// engine's errors, leaving both tables as they were.
void writeVatReport(dao::Database& base, const VatWorkTables& tables, const VatReportResult& result);

} // namespace taxes
