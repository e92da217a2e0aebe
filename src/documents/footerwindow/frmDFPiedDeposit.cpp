// The deposit of an invoice and the customer's payments in the finance
// program: a payment already recorded is offered, or a new one is made; a
// deposit already linked changes or cancels its payment. What is decided is
// written with the footer's save.
#include "documents/footerwindow/frmDFPied.h"

#include "core/format/Numbers.h"
#include "core/messages/AfficheMessage.h"
#include "core/settings/DocumentSettings.h"

namespace {

const QString kTitre = QStringLiteral("Financier");

// Client has no text of its own in the switch; it leaves it and shares the final return, which
// also serves as the fallback.
QString offered(OrigineReglement o)
{
    switch (o) {
    case OrigineReglement::Document:
        return QStringLiteral("?#Un règlement de cette facture d'un montant de ");
    case OrigineReglement::Devis:
        return QStringLiteral("?#Un règlement pour le devis d'un montant de ");
    case OrigineReglement::Client:
        break;
    }
    return QStringLiteral("?#Un règlement de ce client d'un montant de ");
}

} // namespace

// Takes the same deposit twice: acompte in the document's calculation currency, used for matching
// and storing, and shown in the display currency, used only in messages. False means the user
// backed out and the caller must put the former deposit back. The outcome is left in acomptePaye_,
// which enregistre passes on.
bool frmDFPied::reconcileDeposit(double acompte, double shown)
{
    using Action = DepositPayment::Action;
    if (!footer_.facture() || !acomptesFinanciers())
        return true;
    const FooterHeader& h = footer_.header();
    FinancialDocument document;
    document.TypeDoc = TypeDocumentFinancier(QStringLiteral("C"), false);
    document.NumeroDoc = code_;
    document.CodeTiers = h.codeClient;
    document.Devise = h.calculEuro ? QStringLiteral("E") : QStringLiteral("F");
    document.DateDocument = h.date;
    const QString libelle = libelleAcompte(acompte, footer_.figures().totalTTC.in(h.calculEuro), false, code_);
    // A payment still to be created is only the footer's so far.
    if (acomptePaye_.action == Action::Creer) {
        acomptePaye_.montant = acompte;
        acomptePaye_.libelle = libelle;
        if (acompte == 0)
            acomptePaye_ = {};
        return true;
    }
    // The linked payment comes from a choice made since the last save or, failing any, from a
    // lookup for this document. After a pending Supprimer it stays empty, so a new amount goes
    // through the search below like a first deposit.
    std::optional<long> lie;
    if (acomptePaye_.action == Action::Pointer || acomptePaye_.action == Action::Modifier)
        lie = acomptePaye_.numRgl;
    else if (acomptePaye_.action == Action::Aucune)
        lie = reglementAcompte(document);
    if (lie) {
        const bool suppression = acompte == 0;
        const int r = AfficheMessage(suppression ? QStringLiteral("!#La suppression de cet acompte implique@"
                                                                  "l'annulation du règlement associé.")
                                                 : QStringLiteral("!#La modification de cet acompte implique@"
                                                                  "la mise à jour du règlement associé."),
                                     kTitre, QStringLiteral("&Confirmer;+-&Annuler"));
        // Only the first button confirms; any other answer leaves acomptePaye_ as it was.
        if (r != 1)
            return false;
        // A payment chosen with Pointer becomes Modifier here once its amount changes, keeping its
        // number. A deposit of 0 turns either one into Supprimer.
        acomptePaye_ = {suppression ? Action::Supprimer : Action::Modifier, *lie, acompte, libelle, {}};
        return true;
    }
    if (acompte == 0)
        return true;
    const QString montant = FormateNombre(shown, documentSettings().DecPTot) + QLatin1Char(' ') + footer_.currencyLabel();
    // The search uses the calculation-currency amount and the originating estimate, while the
    // question quotes the displayed one.
    if (const auto trouve = chercheReglement(document, h.devOrig, acompte)) {
        const int r = AfficheMessage(offered(trouve->origine) + montant + QStringLiteral("@a été précédemment enregistré.")
                                         + QStringLiteral("@@Choisissez 'Pointer' pour rattacher ce règlement à l'acompte.")
                                         + QStringLiteral("@Choisissez 'Créer' pour créer un nouveau règlement.")
                                         + QStringLiteral("@Choisissez 'Annuler' pour annuler la saisie de l'acompte."),
                                     kTitre, QStringLiteral("&Pointer;&Créer;+-&Annuler"));
        // Pointer keeps the number of the payment found. Creer has none yet, so it carries 0 and
        // today's date.
        if (r == 1)
            acomptePaye_ = {Action::Pointer, trouve->numRgl, acompte, libelle, {}};
        else if (r == 2)
            acomptePaye_ = {Action::Creer, 0, acompte, libelle, QDate::currentDate()};
        return r == 1 || r == 2;
    }
    const int r = AfficheMessage(QStringLiteral("?#Aucun règlement de ce client d'un montant de ") + montant
                                     + QStringLiteral("@n'a été précédemment enregistré.")
                                     + QStringLiteral("@@Choisissez 'Créer' pour créer un nouveau règlement.")
                                     + QStringLiteral("@Choisissez 'Ignorer' pour confirmer la saisie de l'acompte.")
                                     + QStringLiteral("@Choisissez 'Annuler' pour annuler la saisie de l'acompte."),
                                 kTitre, QStringLiteral("&Créer;&Ignorer;+-&Annuler"));
    if (r == 1)
        acomptePaye_ = {Action::Creer, 0, acompte, libelle, QDate::currentDate()};
    // Answer 2 is 'Ignorer': the deposit is accepted but acomptePaye_ is left alone, so no payment
    // is requested for it.
    return r == 1 || r == 2;
}
