#pragma once

#include "platform/dao/Forward.h"
#include "taxes/vatreport/VatReportData.h"
#include "taxes/vatreport/VatWorkTables.h"

#include "platform/runtime/RuntimeError.h"

#include <QDate>
#include <QString>

#include <functional>

class LienFinancier;

// One computation of the report: the movements of the period asked of the
// finance program, shared out, written into this workstation's tables.
namespace taxes {

enum class VatSide { Collected, Deductible };

// Told of each run-time error with where it happened (" (EC)" a movement,
// " (TE)" the computation's frame); true to go on.
using VatErrorHandler = std::function<bool(const QString& where, const runtime::RuntimeError& error)>;

struct VatReportRun {
    VatSide side = VatSide::Collected;
    QDate from;
    QDate to;
    QString programme;      // the executable name the finance program is told
};

// False when the handler asked to stop or the tables could not be emptied.
bool computeVatReport(dao::Database& base, LienFinancier& lien, const VatReportRun& run, VatWorkTables& tables,
                      const VatReportSettings& settings, const VatErrorHandler& onError);

} // namespace taxes
