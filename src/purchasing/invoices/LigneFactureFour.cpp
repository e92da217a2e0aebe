/*
 * Tells which lines are kept, and turns price, quantity and VAT code into amounts, or an amount
 * with tax back into a price.
 */
#include "purchasing/invoices/LigneFactureFour.h"

#include "company/settings/DecimalSettings.h"
#include "company/vat/ListeTva.h"
#include "core/format/Arrondit.h"
#include "purchasing/orders/LigneCommande.h"

namespace purchasing {

bool LigneFactureFour::aGarder() const
{
    return !CodeElem.isEmpty() || TypeLig == QLatin1String("I") || TypeLig == QLatin1String("N");
}

void CalculeMontantsLigne(LigneFactureFour& ligne)
{
    const int t = NombreDecimales("T");
    // Rounding the price first matters: with two decimals for both, 1.234 times 100 gives 123, not
    // 123.40.
    ligne.MontantHT = Arrondit(Arrondit(ligne.PA, NombreDecimales("P")) * ligne.Qte, t);
    ligne.MontantTTC = Arrondit(ligne.MontantHT * (1 + TauxTva(ligne.CodeTva) / 100), t);
}

void AppliqueTypeLigneFacture(LigneFactureFour& ligne, int tvaDefaut)
{
    AppliqueTypeLigneLibre(ligne, ligne.Qte != 0 || ligne.PA != 0 || ligne.MontantTTC != 0, tvaDefaut);
}

double PrixDuMontantTTC(LigneFactureFour& ligne, double montantTTC)
{
    // With VAT at 20 percent, 120 for 4 units gives 100 without tax, so a price of 25.
    const double ht = montantTTC / (1 + TauxTva(ligne.CodeTva) / 100);
    if (ligne.Qte == 0)
        ligne.Qte = 1;
    return Arrondit(ht / ligne.Qte, NombreDecimales("P"));
}

} // namespace purchasing
