#pragma once

#include "platform/dao/Forward.h"

#include <QString>

namespace purchasing {

// Adds `quantite` (negative to give it back) to the invoiced quantity of the
// order line (`codeCommande`, `id`), never below 0. False when it could not
// be written (reported); a missing line is left alone.
bool ReporteQuantiteFacturee(dao::Database& base, const QString& codeCommande, qint32 id, double quantite);

// "" nothing invoiced, "P" partly, "T" every line invoiced up to the larger
// of its ordered and delivered quantities. Text lines, empty lines and
// lines of nothing to invoice take no part.
QString EtatFacturationCommande(dao::Database& base, const QString& codeCommande);

// Writes that state into the order's `FlagDejaFacturee`.
bool MajEtatFacturation(dao::Database& base, const QString& codeCommande);

} // namespace purchasing
