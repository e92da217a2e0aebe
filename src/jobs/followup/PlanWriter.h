#pragma once

#include "jobs/followup/FollowupPlan.h"
#include "platform/dao/Forward.h"

namespace followup {

// Writes a support's plan into the follow-up, inside the caller's
// transaction: a tranche already there for the same document line (kept
// for its actuals) is updated with its code, the others are added; planned
// rows meeting one already there (the site as a whole) add to it; the
// unreferenced supplies noted are written.
void writePlan(dao::Database& db, const QString& suivi, const QString& support, const Plan& plan,
               const UnreferencedSupplies& labels);

// The follow-up's unreferenced supplies as stored, counting from `counter`.
UnreferencedSupplies storedSupplies(dao::Database& db, const QString& suivi, int counter);

} // namespace followup
