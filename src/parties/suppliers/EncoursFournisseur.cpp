#include "parties/suppliers/EncoursFournisseur.h"

#include "company/services/PaymentsReader.h"
#include "parties/records/Devise.h"
#include "parties/records/SommeFactures.h"

double FacturesFournisseur(dao::Database& base, const ContexteEncours& c)
{
    const FacturesTiers factures{QStringLiteral("FactureFour"), QStringLiteral("TotalNet"), QStringLiteral("CodeFou")};
    return SommeFactures(base, factures, c.code, c.dossierEuro, c.taux, c.decimales);
}

double ReglementsFournisseur(const ContexteEncours& c, const QString& programme)
{
    std::unique_ptr<LecteurReglements> lecteur = ObjetReglements();
    if (!lecteur)
        return 0;
    const QString tiers = QStringLiteral("F");
    double total = 0;
    for (bool lu = lecteur->LitFirst(programme, tiers, c.code); lu;) {
        const Reglement r = lecteur->courant();
        if (r.vProvfic != QLatin1String("F")) {
            const double montant = r.VflAvoir ? -r.VMtDev : r.VMtDev;
            total += convertCurrency(montant, r.VCodeDev == QLatin1String("E"), c.dossierEuro, c.taux, c.decimales);
        }
        lu = lecteur->litsuivant(programme, tiers, c.code, r.vNumRgl);
    }
    return total;
}
