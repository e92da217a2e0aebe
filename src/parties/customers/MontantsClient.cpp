/*
 * Supplies the two halves of a customer's balance, invoices and payments, by handing the
 * customer's context to the sums shared by parties.
 */
#include "parties/customers/MontantsClient.h"

#include "parties/records/PartyPayments.h"
#include "parties/records/PartyInvoiceTotals.h"

double ChiffreAffairesClient(dao::Database& base, const ContexteMontants& c)
{
    const FacturesTiers factures{QStringLiteral("Facture"), QStringLiteral("TotalTTC"), QStringLiteral("CodeClient")};
    return sumPartyInvoices(base, factures, c.code, c.clientEuro, c.taux, c.decimales);
}

double ReglementsClient(const ContexteMontants& c, const QString& programme)
{
    // The pair "C" and code designates the party; credit note payments are asked to count for
    // nothing.
    return sumPayments(programme, {QStringLiteral("C"), c.code}, CreditNotePayment::CountsNothing, c.clientEuro, c.taux,
                       c.decimales);
}
