/*
 * Turns a figure typed on an aggregate line into the record a block recomputation spreads, using
 * the line's earlier prices and times to derive rates, ratios or a target. An unlisted column
 * gives an empty record.
 */
#include "documents/editor/Propagation.h"

#include "core/format/Arrondit.h"

namespace body {

Propagation propagationFor(const SpreadRequest& r, const LigneDocument& tete)
{
    Propagation p;
    const LinePrices& prix = tete.Prix;
    switch (r.colonne) {
    case 6:
        p.Fg = {r.valeur, r.valeur, r.valeur};
        break;
    case 7: {
        // The typed cost price becomes one overhead rate over all types.
        const double fg = prix.Deb != 0 ? Arrondit((r.valeur - prix.Deb) / prix.Deb * 100, 4) : 0;
        // A cost of 80 with 100 typed gives 25 %; a zero cost gives rate 0.
        p.Fg = {fg, fg, fg};
        break;
    }
    case 8:
        p.Ben = r.valeur;
        break;
    case 9:
        // A typed coefficient asks for the price it gives on the cost.
        p.cible = prix.Deb * r.valeur;
        break;
    case 10:
    case 11:
        p.cible = r.valeur;
        break;
    case 18: {
        // From 10 × 0.5 = 5, typing 6 gives a ratio of 0.2. A former total of 0 has no ratio, so
        // nothing is spread.
        const double avant = tete.Qte * tete.Temps;
        if (avant != 0) {
            const double ratio = r.valeur / avant - 1;
            p.ratioTemps = ratio;
            p.ratioQte = ratio;
        }
        break;
    }
    case 19:
        p.Tva = static_cast<quint8>(r.valeur);
        break;
    case 20:
        // The request holds only a number, so the text is read from the head line.
        p.FourSsTrait = tete.FourSsTrait;
        break;
    case 25:
        p.Avt = r.valeur;
        break;
    case 29:
    case 30:
    case 31:
        p.Fg[std::size_t(r.colonne - 29)] = r.valeur;
        break;
    default:
        break;
    }
    return p;
}

} // namespace body
