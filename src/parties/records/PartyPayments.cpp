#include "parties/records/PartyPayments.h"

#include "company/services/PaymentsReader.h"
#include "parties/records/Devise.h"

double sumPayments(const QString& programme, const PaymentsOf& party, CreditNotePayment avoirs, bool versEuro,
                   double taux, int decimales)
{
    std::unique_ptr<LecteurReglements> lecteur = ObjetReglements();
    if (!lecteur)
        return 0;
    double total = 0;
    for (bool lu = lecteur->LitFirst(programme, party.tiers, party.code); lu;) {
        const Reglement r = lecteur->courant();
        if (r.vProvfic != QLatin1String("F")) {
            double montant = r.VMtDev;
            if (r.VflAvoir)
                montant = avoirs == CreditNotePayment::Deducted ? -montant : 0;
            total += ConvertitVers(montant, r.VCodeDev == QLatin1String("E"), versEuro, taux, decimales);
        }
        lu = lecteur->litsuivant(programme, party.tiers, party.code, r.vNumRgl);
    }
    return total;
}
