/*
 * Finds, words and writes the deposit payment of a document through the finance link.
 * chercheReglement looks for a payment that could serve as the deposit, and ecritAcompte later
 * carries out the action held in a DepositPayment, storing the payment's number back into it. The
 * searches change nothing; the writing is all in ecritAcompte.
 */
#include "documents/footer/DepositPayment.h"

#include "company/services/PaymentWriter.h"
#include "company/services/PaymentsReader.h"
#include "core/tables/LockedWrite.h"
#include "documents/engine/FinancialDocumentTypes.h"
#include "documents/engine/ReglementsFinanciers.h"
#include "platform/runtime/Format.h"

#include <cmath>

namespace {

bool sameAmount(double a, double b)
{
    // Half a cent of tolerance absorbs floating-point noise: 100.00 matches 100.004 but not
    // 100.01.
    return std::abs(a - b) < 0.005;
}

} // namespace

bool acomptesFinanciers()
{
    return ObjetReglements() != nullptr && EcrivainReglementsFinancier() != nullptr;
}

std::optional<long> reglementAcompte(const FinancialDocument& document)
{
    for (const ReglementDocument& r : LitReglements(document))
        if (r.VflAcompte)
            return long(r.vNumRgl.toLongLong());
    return std::nullopt;
}

std::optional<ReglementTrouve> chercheReglement(const FinancialDocument& document, const QString& devis,
                                                double montant)
{
    auto lecteur = ObjetReglements();
    if (!lecteur)
        return std::nullopt;
    const TypeFinancier t = typeFinancier(document.TypeDoc);
    const QString app = tables::applicationTitle();
    std::optional<ReglementTrouve> trouve;
    // Goes through all the customer's payments without stopping at the first match, because a
    // better origin may come later. The next payment is sought from the number of the one just
    // read.
    for (bool lu = lecteur->LitFirst(app, t.tiers, document.CodeTiers); lu;) {
        const Reglement r = lecteur->courant();
        const SuiviReglement s = lecteur->suivi();
        // Payments already flagged as a deposit and those flagged as a credit are passed over,
        // whatever their amount.
        if (!s.VflAcompte && !r.VflAvoir && sameAmount(r.VMtDev, montant)) {
            OrigineReglement o = OrigineReglement::Client;
            // The reference must match together with the kind of document; a payment whose number
            // matches but whose kind differs stays at Client.
            if (s.vRefDoc == document.NumeroDoc && r.vProvfic == t.codeFinancier)
                o = OrigineReglement::Document;
            else if (!devis.isEmpty() && s.vRefDoc == devis && r.vProvfic == QLatin1String("D"))
                o = OrigineReglement::Devis;
            // The order of the OrigineReglement values is the ranking: Document (0) beats Devis
            // (1), which beats Client (2). The strict comparison keeps the first payment found
            // within a rank.
            if (!trouve || int(o) < int(trouve->origine))
                trouve = ReglementTrouve{o, long(r.vNumRgl.toLongLong())};
        }
        lu = lecteur->litsuivant(app, t.tiers, document.CodeTiers, r.vNumRgl);
    }
    return trouve;
}

QString libelleAcompte(double acompte, double totalTTC, bool devis, const QString& code)
{
    // A deposit of 125 on a total of 1000 gives 12.5; a total of 0 gives 0 instead of a division
    // by zero.
    const double part = totalTTC == 0 ? 0 : 100 * acompte / totalTTC;
    return QStringLiteral("Acompte (") + runtime::Format(part, QStringLiteral("#,0.00;;#")) + QStringLiteral(" %)")
           + (devis ? QStringLiteral(" Devis ") : QStringLiteral(" Facture ")) + code;
}

QString etatAcompte(DepositPayment::Action action)
{
    switch (action) {
    case DepositPayment::Action::Pointer:
        return QStringLiteral("Pointage de l'acompte ...");
    case DepositPayment::Action::Creer:
        return QStringLiteral("Création de l'acompte ...");
    case DepositPayment::Action::Modifier:
        return QStringLiteral("Modification de l'acompte ...");
    case DepositPayment::Action::Supprimer:
        return QStringLiteral("Suppression de l'acompte ...");
    case DepositPayment::Action::Aucune:
        break;
    }
    return {};
}

bool ecritAcompte(dao::Database& db, const FinancialDocument& document, DepositPayment& p, long* cree)
{
    using Action = DepositPayment::Action;
    if (p.action == Action::Aucune)
        return true;
    if (p.action == Action::Supprimer)
        return SupprimeReglement(p.numRgl);
    SaisieReglement saisie;
    // A creation goes out with number 0, and its number is read from `saisie` after the call.
    saisie.NumRgl = p.action == Action::Creer ? 0 : p.numRgl;
    saisie.Montant = p.montant;
    // A payment pointed or changed keeps its own date and mode.
    saisie.Libelle = p.action == Action::Pointer ? QString() : p.libelle;
    // An invalid date falls back to today. For the other actions the date stays unset.
    if (p.action == Action::Creer)
        saisie.DateReglement = p.date.isValid() ? p.date : QDate::currentDate();
    // On a refusal neither `p` nor `cree` has been changed.
    if (!TransmetAcompteFinancier(db, document, saisie))
        return false;
    // `cree` is filled for a creation alone, so a caller undoing a failed save does not cancel a
    // payment that existed before it.
    if (p.action == Action::Creer && cree)
        *cree = saisie.NumRgl;
    p.numRgl = saisie.NumRgl;
    return true;
}
