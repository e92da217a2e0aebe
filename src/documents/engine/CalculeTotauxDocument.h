#pragma once

#include <QString>

#include <optional>

namespace dao {
class Database;
}

// Computes the totals of one stored document and, unless `garde`, writes the
// header, the footer rows, the customer's cumulative amounts and the due
// dates in one transaction. False when the code is unknown or the save failed.
bool CalculeTotauxDocument(dao::Database& db, const QString& typeDocument, const QString& code, double coefficient,
                           std::optional<bool> garde = std::nullopt, std::optional<bool> tvaDiffere = std::nullopt,
                           std::optional<double> totalTTC = std::nullopt);

// The same on the open company database.
bool CalculeTotauxDocument(const QString& typeDocument, const QString& code, double coefficient,
                           std::optional<bool> garde = std::nullopt, std::optional<bool> tvaDiffere = std::nullopt,
                           std::optional<double> totalTTC = std::nullopt);
