/*
 * Totals a flat list of lines as a tree, by recursion: the nesting is worked out from line types
 * and levels. A leaf gives its amounts for one unit; a block adds its children's amounts times
 * their quantities, then lets its own stored price replace the summed prices. Each call returns
 * the last line it consumed, which tells its caller where to go on. Subcontracting and variant
 * status pass down to everything inside a block, and variant amounts are kept apart from the
 * ordinary totals.
 */
#include "documents/engine/TotaliseBloc.h"

#include "core/format/Arrondit.h"
#include "documents/engine/AjusteVentilation.h"

namespace {

int slotType(QChar type)
{
    if (type == QLatin1Char('M'))
        return 1;
    if (type == QLatin1Char('A'))
        return 2;
    return 0;
}

bool isBlock(QChar type)
{
    return type == QLatin1Char('O') || type == QLatin1Char('o') || type == QLatin1Char('T');
}

// A section at NivTr 2 keeps a section at level 3 and ends at one of level 2 or 1. Another block
// ends at a line of its own type or at a lower NivOuv.
bool belongsToBlock(const LigneDocument& bloc, const LigneDocument& ligne, bool racine)
{
    if (racine)
        return true;
    if (bloc.Type == QLatin1Char('T'))
        return !(ligne.Type == QLatin1Char('T') && ligne.NivTr <= bloc.NivTr);
    return ligne.Type != bloc.Type && ligne.NivOuv >= bloc.NivOuv;
}

// Variant amounts include VAT: a net price of 100 at a rate of 20 gives 120. The assignment
// replaces whatever a variant block had gathered from its children.
void setVariant(const LigneDocument& ligne, const CalculationContext& c, TotauxBloc& t)
{
    const double facteur = ligne.Tva == 0 || ligne.Tva > 5 ? 1.0 : 1.0 + c.Taux[ligne.Tva] / 100.0;
    t.Variante = ligne.Prix.PvNet * facteur;
    t.VarianteEuro = ligne.Prix.PvNetEuro * facteur;
}

// Codes above 5 share slot 0, which keeps the index inside the six VAT slots.
int codeTva(const LigneDocument& ligne)
{
    return ligne.Tva > 5 ? 0 : ligne.Tva;
}

// Amounts stay per unit here; the quantity is applied once, by the parent's addChild.
void totalLeaf(const LigneDocument& ligne, const CalculationContext& c, TotauxBloc& t, bool sousTraite,
                     bool variante)
{
    if (variante) {
        setVariant(ligne, c, t);
        return;
    }
    const int s = slotType(ligne.Type);
    const LinePrices& p = ligne.Prix;
    t.Deb[s] = p.Deb;
    t.Pr[s] = p.Pr;
    t.Pv[s] = p.Pv;
    if (sousTraite)
        t.DebSsTrait[s] = p.Deb;
    t.Temps[s] = ligne.Temps;
    t.PrU = p.Pr;
    t.PvU = p.Pv;
    t.PvEuroU = p.PvEuro;
    t.PvNetU = p.PvNet;
    t.PvNetEuroU = p.PvNetEuro;
    t.HT[codeTva(ligne)] = p.PvNet;
    t.HTEuro[codeTva(ligne)] = p.PvNetEuro;
}

void addChild(TotauxBloc& t, const TotauxBloc& e, bool enfantVariante, int dec)
{
    const double q = e.Qte;
    // Each product is rounded before it is added: with 2 decimals, two children of 3 units at
    // 1.111 add 3.33 each and give 6.66, not 6.67.
    auto fois = [&](double v) { return Arrondit(v * q, dec); };
    t.Variante += fois(e.Variante);
    t.VarianteEuro += fois(e.VarianteEuro);
    // A variant child must not reach the cost, price or VAT sums below.
    if (enfantVariante)
        return;
    for (int i = 0; i < 3; ++i) {
        t.Deb[i] += fois(e.Deb[i]);
        t.Pr[i] += fois(e.Pr[i]);
        t.Pv[i] += fois(e.Pv[i]);
        t.DebSsTrait[i] += fois(e.DebSsTrait[i]);
        // Times are rounded to 2 decimals whatever the price setting.
        t.Temps[i] += Arrondit(e.Temps[i] * q, 2);
    }
    t.PrU += fois(e.PrU);
    t.PvU += fois(e.PvU);
    t.PvEuroU += fois(e.PvEuroU);
    t.PvNetU += fois(e.PvNetU);
    t.PvNetEuroU += fois(e.PvNetEuroU);
    for (int i = 0; i < 6; ++i) {
        t.HT[i] += fois(e.HT[i]);
        t.HTEuro[i] += fois(e.HTEuro[i]);
    }
}

bool allZero(const ParCodeTva& montants)
{
    for (double m : montants)
        if (m != 0)
            return false;
    return true;
}

// A block's own price wins over the sum of its lines; its VAT breakdown
// follows. A block whose lines carry no net amount keeps its price under its
// own VAT code rather than none.
void closeBlock(const LigneDocument& ligne, TotauxBloc& t, int dec)
{
    const LinePrices& p = ligne.Prix;
    // Only the unit prices and the VAT split are replaced; the per-type arrays and the variant
    // amounts remain the sums of the lines.
    t.PrU = p.Pr;
    t.PvU = p.Pv;
    t.PvEuroU = p.PvEuro;
    t.PvNetU = p.PvNet;
    t.PvNetEuroU = p.PvNetEuro;
    if (allZero(t.HT))
        t.HT[codeTva(ligne)] = p.PvNet;
    else
        AjusteVentilation(p.PvNet, t.HT, dec);
    if (allZero(t.HTEuro))
        t.HTEuro[codeTva(ligne)] = p.PvNetEuro;
    else
        AjusteVentilation(p.PvNetEuro, t.HTEuro, dec);
}

} // namespace

int TotaliseBloc(std::span<const LigneDocument> lignes, int index, const CalculationContext& contexte,
                 TotauxBloc& totaux, bool sousTraite, bool variante)
{
    totaux = TotauxBloc();
    const bool racine = index == kRootBlock;
    const int nombre = static_cast<int>(lignes.size());
    // An index out of range gives -1 with cleared totals; the root of an empty list also returns
    // -1.
    if (!racine && (index < 0 || index >= nombre))
        return -1;

    // Built once: this runs for every line of the document.
    static const LigneDocument racineVierge = [] {
        LigneDocument l;
        l.Type = QLatin1Char('T');
        return l;
    }();
    const LigneDocument& ligne = racine ? racineVierge : lignes[index];
    variante = variante || ligne.Drapeaux.Variante;
    sousTraite = sousTraite || ligne.isSubcontracted();
    totaux.Qte = ligne.Qte;
    const int dec = contexte.settings.DecPTot;

    if (!isBlock(ligne.Type)) {
        totalLeaf(ligne, contexte, totaux, sousTraite, variante);
        return index;
    }

    int suivante = racine ? 0 : index + 1;
    while (suivante < nombre && belongsToBlock(ligne, lignes[suivante], racine)) {
        const LigneDocument& enfant = lignes[suivante];
        if (enfant.Type == QLatin1Char('S') || !LigneValorisee(enfant)) {
            ++suivante;
            continue;
        }
        TotauxBloc sousTotaux;
        const int derniere = TotaliseBloc(lignes, suivante, contexte, sousTotaux, sousTraite, variante);
        addChild(totaux, sousTotaux, variante || enfant.Drapeaux.Variante, dec);
        // Resumes after the child's whole subtree, so its inner lines are not counted again at
        // this level.
        suivante = derniere + 1;
    }

    // The root has no price of its own, so it keeps the plain sums.
    if (!racine) {
        if (variante)
            setVariant(ligne, contexte, totaux);
        else
            closeBlock(ligne, totaux, dec);
    }
    return suivante - 1;
}
