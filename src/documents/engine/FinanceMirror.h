#pragma once

#include "documents/engine/FinanceSchedules.h"
#include "documents/engine/FinanceParty.h"

#include <QString>

// With the finance link on, a document's schedule is mirrored in the finance
// program, under the party's `account`: due dates, or one payment for a
// credit note. True, with nothing done, while the link is off or the
// document kind is not sent there; false with the message to show when the
// finance program refuses.
bool MirroirEcheancesFinancier(const PartyAccount& account, const FinancialDocument& document,
                               const DueDates& echeances, QString& message);

// Deletes the document's due dates on the finance side, when they are sent there.
bool SupprimeEcheancesFinancier(const FinancialDocument& document);
