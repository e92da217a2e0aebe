/*
 * Adds the lines' stored amounts into the footer totals, each rounded before it is summed.
 */
#include "purchasing/orders/PiedCommande.h"

#include "company/settings/DecimalSettings.h"
#include "company/vat/ListeTva.h"
#include "core/format/Arrondit.h"

namespace purchasing {

TotauxCommande CalculePied(const QVector<LigneCommande>& lignes, bool euro)
{
    const int t = NombreDecimales("T");
    TotauxCommande totaux;
    totaux.euro = euro;
    for (const LigneCommande& ligne : lignes) {
        totaux.totalHT += Arrondit(ligne.Montant, t);
        totaux.totalTTC += Arrondit(ligne.Montant * (1 + TauxTva(ligne.CodeTva) / 100), t);
    }
    // Sums of rounded amounts, rounded again so that no binary residue shows.
    totaux.totalHT = Arrondit(totaux.totalHT, t);
    totaux.totalTTC = Arrondit(totaux.totalTTC, t);
    // Taken from the two rounded totals so that the three figures agree: 0.33 less 0.30 leaves
    // 0.03.
    totaux.totalTVA = Arrondit(totaux.totalTTC - totaux.totalHT, t);
    return totaux;
}

} // namespace purchasing
