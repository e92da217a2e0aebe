#pragma once

#include "documents/engine/Totaux.h"

#include <QString>

#include <optional>

namespace dao {
class Database;
}

// Computes the totals of one stored document and, unless `garde`, writes the
// header, the footer rows, the customer's cumulative amounts and the due
// dates in one transaction. The totals computed, or nothing when the code is
// unknown or the save failed.
std::optional<TotauxDocument> CalculeTotauxDocument(dao::Database& db, const QString& typeDocument,
                                                    const QString& code, double coefficient,
                                                    std::optional<bool> garde = std::nullopt,
                                                    std::optional<bool> deferredVat = std::nullopt,
                                                    std::optional<double> totalTTC = std::nullopt);

// The same on the open company database.
std::optional<TotauxDocument> CalculeTotauxDocument(const QString& typeDocument, const QString& code,
                                                    double coefficient, std::optional<bool> garde = std::nullopt,
                                                    std::optional<bool> deferredVat = std::nullopt,
                                                    std::optional<double> totalTTC = std::nullopt);
