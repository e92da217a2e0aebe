/*
 * Gathers what a payment needs to know about the other party. partyAccount looks up the account
 * and bank details in the customer or supplier table, and reglementDuDocument copies them into a
 * payment with the document's references.
 */
#include "documents/engine/FinanceParty.h"

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/RuntimeError.h"

namespace {

QString optionalField(dao::Recordset& rs, const QString& name)
{
    // A missing column raises an engine error, which is turned into an empty text so that the
    // remaining fields can still be read.
    try {
        return rs[name].Value().toString();
    } catch (const runtime::RuntimeError&) {
        return {}; // the suppliers' table may lack the bank fields
    }
}

} // namespace

PartyAccount partyAccount(dao::Database& db, const QString& tiers, const QString& code)
{
    PartyAccount a;
    // Only the exact code F selects suppliers; other values go to the customer table.
    const QString table = tiers == QLatin1String("F") ? QStringLiteral("Fournisseur") : QStringLiteral("Client");
    auto rs = db.OpenTable(table, QStringLiteral("PrimaryKey"), QStringLiteral("="), {code});
    if (rs->NoMatch())
        return a;
    a.compte = optionalField(*rs, QStringLiteral("Compte"));
    a.rib[0] = optionalField(*rs, QStringLiteral("CodeBanque"));
    a.rib[1] = optionalField(*rs, QStringLiteral("Guichet"));
    a.rib[2] = optionalField(*rs, QStringLiteral("CompteBanque"));
    a.rib[3] = optionalField(*rs, QStringLiteral("CleRib"));
    a.domiciliation = optionalField(*rs, QStringLiteral("Domiciliation"));
    return a;
}

ReglementFinancier reglementDuDocument(const FinancialDocument& d, const TypeFinancier& t, const PartyAccount& a)
{
    ReglementFinancier r;
    r.vCode = d.CodeTiers;
    r.vProvfic = t.codeFinancier;
    r.VCodeDev = d.Devise;
    r.vRefDoc = d.NumeroDoc;
    r.VTypeTiers = t.tiers;
    r.vNumGest = d.NumeroDoc;
    // The order bank, branch, account, key set by partyAccount is kept.
    for (int i = 0; i < 4; ++i)
        r.vRib[i] = a.rib[i];
    r.vCompte = a.compte;
    r.VDomi = a.domiciliation;
    return r;
}
