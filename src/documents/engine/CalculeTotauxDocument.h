#pragma once

#include "documents/engine/LigneDocument.h"
#include "documents/engine/Totaux.h"
#include "platform/dao/Forward.h"

#include <QString>

#include <optional>
#include <vector>

// Computes the totals of one stored document and, unless `garde`, writes the
// header, the footer rows, the customer's cumulative amounts and the due
// dates in one transaction. The totals computed, or nothing when the code is
// unknown or the save failed (an invoice whose due dates cannot follow its new
// amount is not saved).
std::optional<TotauxDocument> CalculeTotauxDocument(dao::Database& db, const QString& typeDocument,
                                                    const QString& code, double coefficient,
                                                    std::optional<bool> garde = std::nullopt,
                                                    std::optional<bool> deferredVat = std::nullopt,
                                                    std::optional<double> totalTTC = std::nullopt);

// The same, given the document's lines as they are stored (those columns
// the totals read, at least): a caller that has just written them need not
// have them read back.
std::optional<TotauxDocument> CalculeTotauxDocument(dao::Database& db, const QString& typeDocument,
                                                    const QString& code, double coefficient,
                                                    const std::vector<LigneDocument>& lignes);

// The same on the open company database.
std::optional<TotauxDocument> CalculeTotauxDocument(const QString& typeDocument, const QString& code,
                                                    double coefficient, std::optional<bool> garde = std::nullopt,
                                                    std::optional<bool> deferredVat = std::nullopt,
                                                    std::optional<double> totalTTC = std::nullopt);
