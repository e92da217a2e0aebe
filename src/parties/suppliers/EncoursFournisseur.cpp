/*
 * Works out both sides of a supplier's balance under one set of currency settings: invoices summed
 * from the company database, and payments found by the calling program's name and the supplier's
 * code.
 */
#include "parties/suppliers/EncoursFournisseur.h"

#include "parties/records/PartyPayments.h"
#include "parties/records/PartyInvoiceTotals.h"

double FacturesFournisseur(dao::Database& base, const ContexteEncours& c)
{
    const FacturesTiers factures{QStringLiteral("FactureFour"), QStringLiteral("TotalNet"), QStringLiteral("CodeFou")};
    return sumPartyInvoices(base, factures, c.code, c.dossierEuro, c.taux, c.decimales);
}

double ReglementsFournisseur(const ContexteEncours& c, const QString& programme)
{
    return sumPayments(programme, {QStringLiteral("F"), c.code}, CreditNotePayment::Deducted, c.dossierEuro, c.taux,
                       c.decimales);
}
