#include "parties/customers/MontantsClient.h"

#include "company/services/PaymentsReader.h"
#include "parties/records/Devise.h"
#include "parties/records/SommeFactures.h"

double ChiffreAffairesClient(dao::Database& base, const ContexteMontants& c)
{
    const FacturesTiers factures{QStringLiteral("Facture"), QStringLiteral("TotalTTC"), QStringLiteral("CodeClient")};
    return SommeFactures(base, factures, c.code, c.clientEuro, c.taux, c.decimales);
}

double ReglementsClient(const ContexteMontants& c, const QString& programme)
{
    std::unique_ptr<LecteurReglements> lecteur = ObjetReglements();
    if (!lecteur)
        return 0;
    const QString tiers = QStringLiteral("C");
    double total = 0;
    for (bool lu = lecteur->LitFirst(programme, tiers, c.code); lu;) {
        const Reglement r = lecteur->courant();
        if (r.vProvfic != QLatin1String("F")) {
            const double montant = r.VflAvoir ? 0 : r.VMtDev;
            total += convertCurrency(montant, r.VCodeDev == QLatin1String("E"), c.clientEuro, c.taux, c.decimales);
        }
        lu = lecteur->litsuivant(programme, tiers, c.code, r.vNumRgl);
    }
    return total;
}
