/*
 * Builds the line-based totals in two passes. TotaliseBloc first sums the document as its root
 * block, which gives the breakdowns by type and VAT code, the options and the times. The loop over
 * the lines then adds up the grand totals, rounding at each counted line. AjusteVentilation takes
 * a finished total with its breakdown, so those calls must come after the loop.
 */
#include "documents/engine/TotaliseDocument.h"

#include "core/format/Arrondit.h"
#include "documents/engine/AjusteVentilation.h"

namespace {

// Sections count at level 1 alone, and once the first section is met no other type of line counts.
// Before it, lines outside a work count, and so does a work ('O') at whatever NivOuv, but not its
// components.
bool countsInDocument(const LigneDocument& ligne, bool avantPremiereSection)
{
    if (ligne.Drapeaux.Variante)
        return false;
    if (ligne.Type == QLatin1Char('T'))
        return ligne.NivTr == 1;
    if (!avantPremiereSection || ligne.Type == QLatin1Char('S'))
        return false;
    return ligne.NivOuv == 0 || ligne.Type == QLatin1Char('O');
}

} // namespace

void TotaliseDocument(std::span<const LigneDocument> lignes, const CalculationContext& contexte,
                      TotauxDocument& t)
{
    const int dec = contexte.settings.DecPTot;
    TotauxBloc racine;
    TotaliseBloc(lignes, kRootBlock, contexte, racine);

    t.TotalDeb = t.TotalPR = t.TotalPv = t.TotalPvEuro = t.TotalHT = t.TotalHTEuro = 0;
    bool avantPremiereSection = true;
    for (const LigneDocument& ligne : lignes) {
        if (ligne.Type == QLatin1Char('T'))
            avantPremiereSection = false;
        if (!countsInDocument(ligne, avantPremiereSection))
            continue;
        const double q = ligne.Qte;
        const LinePrices& p = ligne.Prix;
        t.TotalDeb += Arrondit(q * p.Deb, dec);
        t.TotalPR += Arrondit(q * p.Pr, dec);
        t.TotalPv += Arrondit(q * p.Pv, dec);
        t.TotalPvEuro += Arrondit(q * p.PvEuro, dec);
        t.TotalHT += Arrondit(q * p.PvNet, dec);
        t.TotalHTEuro += Arrondit(q * p.PvNetEuro, dec);
    }

    t.Deb = racine.Deb;
    t.Pr = racine.Pr;
    t.Pv = racine.Pv;
    t.HT = racine.HT;
    t.HTEuro = racine.HTEuro;
    AjusteVentilation(t.TotalDeb, t.Deb, dec);
    AjusteVentilation(t.TotalPR, t.Pr, dec);
    AjusteVentilation(t.TotalPv, t.Pv, dec);
    AjusteVentilation(t.TotalHT, t.HT, dec);
    AjusteVentilation(t.TotalHTEuro, t.HTEuro, dec);

    t.DebSsTrait = racine.DebSsTrait;
    t.Variante = racine.Variante;
    t.VarianteEuro = racine.VarianteEuro;
    t.Temps = racine.Temps;
    t.TempsTotal = t.Temps[0] + t.Temps[1] + (contexte.settings.TempsMat ? t.Temps[2] : 0);
}
