/*
 * Tells what an order line is worth and what kind it is: the rounded net price and amount, and the
 * tests that separate an empty line from one to keep.
 */
#include "purchasing/orders/LigneCommande.h"

#include "company/settings/DecimalSettings.h"
#include "core/format/Arrondit.h"

namespace purchasing {

bool LigneCommande::estVide() const
{
    return CodeElem.isEmpty() && Libelle.isEmpty() && Unite.isEmpty() && Qte == 0 && PA == 0 && Remise == 0
        && Montant == 0 && CodeTva == 0 && TypeLig.isEmpty();
}

bool LigneCommande::aGarder() const
{
    return !CodeElem.isEmpty() || TypeLig == QLatin1String("I") || TypeLig == QLatin1String("N");
}

double PrixNet(double pa, double remise)
{
    return Arrondit(pa * (1 - remise / 100), NombreDecimales("P"));
}

double MontantLigne(double pa, double remise, double qte)
{
    // At two decimals, 1.05 less 5 % nets 1.00 rather than 0.9975, so 100 units make 100.00, not
    // 99.75.
    return Arrondit(PrixNet(pa, remise) * qte, NombreDecimales("T"));
}

void AppliqueTypeLigne(LigneCommande& ligne, int tvaDefaut)
{
    AppliqueTypeLigneLibre(ligne, ligne.Qte != 0 || ligne.PA != 0 || ligne.Remise != 0, tvaDefaut);
}

} // namespace purchasing
