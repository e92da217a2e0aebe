/*
 * Sends a document's schedule to the finance program, or deletes it there. An invoice becomes
 * numbered due dates that replace the former ones, while a credit note becomes a single payment.
 * Both directions succeed without doing anything when the finance object is absent or the document
 * kind is not handled there. A refusal may come after some due dates have been written; undoing
 * them is left to the caller.
 */
#include "documents/engine/FinanceMirror.h"

#include "company/services/DueDatesObject.h"
#include "company/services/PaymentWriter.h"
#include "core/tables/LockedWrite.h"
#include "documents/engine/FinanceParty.h"
#include "documents/engine/FinancialDocumentTypes.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

namespace {

// The payment takes its date and mode from the first due date, or from the document date and mode
// C when there is none. Its amount is the sum of the lines.
bool writeCreditNote(const FinancialDocument& d, const TypeFinancier& t, const DueDates& echeances,
                     const PartyAccount& a, QString& message)
{
    auto writer = EcrivainReglementsFinancier();
    // Without a payment writer there is nothing to send, which counts as success.
    if (!writer)
        return true;
    ReglementFinancier r = reglementDuDocument(d, t, a);
    r.vDateR = d.DateDocument;
    r.vDateE = echeances.isEmpty() ? d.DateDocument : echeances.first().DateEcheance;
    r.VflAvoir = true;
    r.vLibelle = LibelleDocumentFinancier(d.TypeDoc).trimmed() + QLatin1Char(' ') + d.NumeroDoc;
    r.vModeP = echeances.isEmpty() ? QStringLiteral("C") : echeances.first().ModeP;
    for (const LigneEcheance& e : echeances)
        r.VMtDev += e.Montant;
    QString erreur;
    if (writer->Ecrit(r, erreur))
        return true;
    // The finance program's own text is preferred; the general one serves when it gives none.
    message = erreur.isEmpty() ? QStringLiteral("!#Le règlement ne peut être mis à jour !") : QStringLiteral("!#") + erreur;
    return false;
}

} // namespace

bool MirroirEcheancesFinancier(const PartyAccount& a, const FinancialDocument& d, const DueDates& echeances,
                               QString& message)
{
    auto ech = ObjetEcheances();
    if (!ech || !transmisAuFinancier(d.TypeDoc))
        return true;
    const TypeFinancier t = typeFinancier(d.TypeDoc);
    // Has to branch off before the deletion below, since a credit note is not stored as due dates.
    if (estAvoirFinancier(d.TypeDoc))
        return writeCreditNote(d, t, echeances, a, message);
    const QString app = tables::applicationTitle();
    // A shorter schedule must not leave its old last due dates behind.
    ech->EcheancesSuppr(app, t.codeFinancier, t.tiers, d.NumeroDoc);
    // Numbering restarts at 1 and follows the order of the list, so three lines are sent as 1, 2
    // and 3.
    long numero = 0;
    for (const LigneEcheance& e : echeances) {
        // The record is loaded under its key first, then the fields are filled over it and
        // written.
        ech->Lit(app, t.codeFinancier, t.tiers, d.NumeroDoc, ++numero);
        ech->vDateE = e.DateEcheance;
        ech->vLibelle = LibelleDocumentFinancier(d.TypeDoc).trimmed() + QLatin1Char(' ') + d.NumeroDoc;
        ech->vModeP = e.ModeP;
        ech->VMtDev = e.Montant;
        ech->VCodeDev = d.Devise;
        ech->vCompte = a.compte;
        ech->vCode = d.CodeTiers;
        ech->vDateP = d.DateDocument;
        ech->vNumGest = d.NumeroDoc;
        ech->vRefDoc = d.NumeroDoc;
        ech->VTypeTiers = t.tiers;
        ech->vflRG = e.FlRG;
        ech->VNumero = numero;
        // The first refusal stops the loop, with the earlier lines already written on the finance
        // side.
        if (!ech->Ecrit()) {
            message = ech->MesErreur().isEmpty() ? QStringLiteral("!#L'échéancier ne peut être mis à jour !")
                                                 : QStringLiteral("!#") + ech->MesErreur();
            return false;
        }
    }
    return true;
}

bool SupprimeEcheancesFinancier(const FinancialDocument& d)
{
    auto ech = ObjetEcheances();
    if (!ech || !supprimeDansFinancier(d.TypeDoc))
        return true;
    const TypeFinancier t = typeFinancier(d.TypeDoc);
    // Deletes by document number, without needing the lines themselves.
    return ech->EcheancesSuppr(tables::applicationTitle(), t.codeFinancier, t.tiers, d.NumeroDoc);
}
