#pragma once

#include "company/services/PaymentWriter.h"
#include "documents/engine/FinanceSchedules.h"
#include "documents/engine/FinancialDocumentTypes.h"
#include "platform/dao/Forward.h"

#include <QString>

// The account and bank details of a customer (`tiers` "C") or a supplier
// ("F") that go with its payments; empty for a party that is not there.
struct PartyAccount {
    QString compte;
    QString rib[4];
    QString domiciliation;
};

PartyAccount partyAccount(dao::Database& db, const QString& tiers, const QString& code);

// A payment of the document's party, with the fields every payment of the
// document carries; dates, amount and flags are the caller's.
ReglementFinancier reglementDuDocument(const FinancialDocument& d, const TypeFinancier& t, const PartyAccount& a);
