#include "parties/suppliers/EncoursFournisseur.h"

#include "parties/records/PartyPayments.h"
#include "parties/records/SommeFactures.h"

double FacturesFournisseur(dao::Database& base, const ContexteEncours& c)
{
    const FacturesTiers factures{QStringLiteral("FactureFour"), QStringLiteral("TotalNet"), QStringLiteral("CodeFou")};
    return SommeFactures(base, factures, c.code, c.dossierEuro, c.taux, c.decimales);
}

double ReglementsFournisseur(const ContexteEncours& c, const QString& programme)
{
    return sumPayments(programme, {QStringLiteral("F"), c.code}, CreditNotePayment::Deducted, c.dossierEuro, c.taux,
                       c.decimales);
}
