#pragma once

#include "platform/dao/Forward.h"

#include <QString>

// Carries the change of a document's total into the customer's ("C") `CA`
// and `Solde` or the supplier's ("F") `Solde`. `tiers` may be a recordset the
// caller holds open on the party table.
void MajCumulsTiers(dao::Database& db, const QString& genre, const QString& code, double ancien, double nouveau,
                    bool euro, bool avoir, dao::Recordset* tiers = nullptr);
