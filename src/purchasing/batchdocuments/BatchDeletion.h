#pragma once

#include "purchasing/batchdocuments/BatchDocumentWalk.h"

namespace purchasing {

struct DeletionSummary {
    int supprimes = 0;
    int rencontres = 0;
};

// Asks, then deletes the batch document after document, each with its
// dependent rows in one transaction; a refused document is reported and the
// user continues or stops. False when nothing was run (no choice, nothing
// matching, a question declined).
bool SupprimeDocumentsGroupes(dao::Database& db, const GenrePiece& genre, const BatchCriteria& criteres,
                              DeletionSummary& bilan);

// "i#4 / 5 factures supprimées."
QString MessageBilan(const GenrePiece& genre, const DeletionSummary& bilan);

} // namespace purchasing
