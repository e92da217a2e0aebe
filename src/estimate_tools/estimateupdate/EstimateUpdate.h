#pragma once

#include "estimate_tools/estimateupdate/EstimateBatch.h"
#include "estimate_tools/estimateupdate/UpdateOptions.h"
#include "platform/dao/Forward.h"

#include <QStringList>

// The batch update of estimates: for each one, its VAT rates, its lines
// from the library, then its works and totals through the document engine.
namespace estimateupdate {

inline constexpr int kTravail = 52; // the reservation's work number

// Runs the update over the codes (see traiteDevis).
Resultat actualiseDevis(dao::Database& db, const Options& options, const QStringList& codes, Suivi& suivi);

} // namespace estimateupdate
