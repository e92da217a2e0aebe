#pragma once

#include "platform/dao/Forward.h"

#include <QString>

namespace purchasing {

// The SQL condition on `ElementMvtStock` of the order's deliveries.
QString entreesCommande(const QString& code);

// Takes the order's deliveries back out of the stock as if they had never
// been made, and deletes them. Runs inside the caller's transaction; false
// when a write failed (reported), engine errors are thrown.
bool AnnuleEntreesCommande(dao::Database& db, const QString& code);

} // namespace purchasing
