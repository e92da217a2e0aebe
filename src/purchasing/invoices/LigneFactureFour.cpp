#include "purchasing/invoices/LigneFactureFour.h"

#include "company/settings/FormatsDecimales.h"
#include "company/vat/ListeTva.h"
#include "core/format/Arrondit.h"

namespace purchasing {

bool LigneFactureFour::aGarder() const
{
    return !CodeElem.isEmpty() || TypeLig == QLatin1String("I") || TypeLig == QLatin1String("N");
}

void CalculeMontantsLigne(LigneFactureFour& ligne)
{
    const int t = NombreDecimales("T");
    ligne.MontantHT = Arrondit(Arrondit(ligne.PA, NombreDecimales("P")) * ligne.Qte, t);
    ligne.MontantTTC = Arrondit(ligne.MontantHT * (1 + TauxTva(ligne.CodeTva) / 100), t);
}

void AppliqueTypeLigneFacture(LigneFactureFour& ligne, int tvaDefaut)
{
    if (!ligne.CodeElem.isEmpty())
        return;
    const QString avant = ligne.TypeLig;
    if (ligne.Qte != 0 || ligne.PA != 0 || ligne.MontantTTC != 0)
        ligne.TypeLig = QStringLiteral("N");
    else if (!ligne.Libelle.isEmpty())
        ligne.TypeLig = QStringLiteral("I");
    else
        ligne.TypeLig.clear();
    if (ligne.TypeLig == avant)
        return;
    if (ligne.TypeLig == QLatin1String("N")) {
        ligne.CodeTva = tvaDefaut;
    } else {
        ligne.Unite.clear();
        ligne.CodeTva = 0;
    }
}

double PrixDuMontantTTC(LigneFactureFour& ligne, double montantTTC)
{
    const double ht = montantTTC / (1 + TauxTva(ligne.CodeTva) / 100);
    if (ligne.Qte == 0)
        ligne.Qte = 1;
    return Arrondit(ht / ligne.Qte, NombreDecimales("P"));
}

} // namespace purchasing
