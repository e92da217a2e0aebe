/*
 * Carries the change of one line to its subtotal and headings by adding differences, without
 * summing the block again. MajTranchesParDifference takes the line as it was, and a store where it
 * is already changed. It turns both states into rounded amounts, and counted drops what a heading
 * or subtotal doesn't include. The subtotal is adjusted first, then the headings from the nearest
 * one outwards, where the change of each heading becomes the difference for the next.
 */
#include "documents/editor/SectionFigures.h"

#include "core/format/Arrondit.h"
#include "documents/editor/DeferredRedraw.h"
#include "documents/editor/LineStore.h"
#include "documents/engine/LinePricing.h"

namespace body {

namespace {

SectionAmounts operator-(const SectionAmounts& a, const SectionAmounts& b)
{
    return {a.Deb - b.Deb,       a.Pr - b.Pr,           a.Pv - b.Pv,         a.PvEuro - b.PvEuro,
            a.PvNet - b.PvNet, a.PvNetEuro - b.PvNetEuro, a.Temps - b.Temps};
}

bool isZero(const SectionAmounts& a)
{
    return a.Deb == 0 && a.Pr == 0 && a.Pv == 0 && a.PvEuro == 0 && a.PvNet == 0 && a.PvNetEuro == 0 && a.Temps == 0;
}

// A line counts in a heading or subtotal whose not included flag it shares.
SectionAmounts counted(const LigneDocument& l, const SectionAmounts& a, bool variante)
{
    // Returning zero amounts also handles a switched flag: a line that joins the sum goes from
    // nothing to its full amount, and one that leaves does the reverse.
    if (l.Type == kSubtotal || isContinuation(l.Type) || isComponent(l.Type, l.NivOuv) || l.Drapeaux.Variante != variante)
        return {};
    return a;
}

pricing::PricingRules rulesOf(const RecalculSettings& s)
{
    return {s.decPU, s.tauxEuro, s.dossierEuro, s.calculEuro, s.actualisation};
}

// The same figures a fresh summation gives a heading: sums in unit
// decimals, the other currency of the gross price by the rate, the rates.
void addToHeading(LigneDocument& h, const SectionAmounts& d, const RecalculSettings& s)
{
    const pricing::PricingRules r = rulesOf(s);
    LinePrices& p = h.Prix;
    p.Deb = Arrondit(p.Deb + d.Deb, s.decPU);
    p.Pr = Arrondit(p.Pr + d.Pr, s.decPU);
    pricing::setGross(p, Arrondit(pricing::gross(p, r) + (s.dossierEuro ? d.PvEuro : d.Pv), s.decPU), r);
    p.PvNet = Arrondit(p.PvNet + d.PvNet, s.decPU);
    p.PvNetEuro = Arrondit(p.PvNetEuro + d.PvNetEuro, s.decPU);
    // The rates come after the sums, because they are derived from the updated costs and prices.
    p.Fg = pricing::rate(p.Pr - p.Deb, p.Deb, 6);
    pricing::ratesFromPrice(p, r);
    h.Temps = Arrondit(h.Temps + d.Temps, 2);
    if (s.facture) {
        // Progress is the current amount as a percentage of the original one: 1 x 250 against 1 x
        // 1000 gives 25. An original amount of zero gives 100 and avoids the division.
        const double origine = h.QteOrig * h.PvOrig;
        h.Avt = origine != 0 ? Arrondit(h.Qte * pricing::gross(p, r) / origine * 100, 2) : 100;
    }
}

// Both currencies are summed separately, with no conversion and no rates, in the decimals passed
// by the caller.
void addToSubtotal(LigneDocument& st, const SectionAmounts& d, int dec)
{
    LinePrices& p = st.Prix;
    p.Deb = Arrondit(p.Deb + d.Deb, dec);
    p.Pr = Arrondit(p.Pr + d.Pr, dec);
    p.Pv = Arrondit(p.Pv + d.Pv, dec);
    p.PvEuro = Arrondit(p.PvEuro + d.PvEuro, dec);
    p.PvNet = Arrondit(p.PvNet + d.PvNet, dec);
    p.PvNetEuro = Arrondit(p.PvNetEuro + d.PvNetEuro, dec);
    st.Temps = Arrondit(st.Temps + d.Temps, 2);
}

// The subtotal that closes the group of line n, 0 when none.
int subtotalOf(const LineStore& store, int n, const QString& code)
{
    if (code.isEmpty())
        return 0;
    for (std::size_t k = 1; k < store.sections().size(); ++k) {
        const SectionEntry& e = store.sections()[k];
        if (e.type == kSubtotal && e.ligne > n && store.sectionCode(static_cast<int>(k)) == code)
            return e.ligne;
    }
    return 0;
}

void mark(DeferredRedraw* changes, int n)
{
    if (changes)
        changes->markLines(n, n);
}

} // namespace

SectionAmounts amountsOf(const LigneDocument& l, int dec)
{
    // A heading's prices are already sums of amounts, so its quantity is left out. Other lines are
    // multiplied, then rounded: 3 x 1.333 with two decimals gives 4.
    const double q = l.Type == kSection ? 1 : l.Qte;
    const auto fois = [&](double v) { return Arrondit(v * q, dec); };
    const LinePrices& p = l.Prix;
    return {fois(p.Deb), fois(p.Pr), fois(p.Pv), fois(p.PvEuro), fois(p.PvNet), fois(p.PvNetEuro), Arrondit(l.Temps * q, 2)};
}

bool MajTranchesParDifference(LineStore& store, int ligne, const LigneDocument& avant, const RecalculSettings& s,
                              DeferredRedraw* changes)
{
    if (ligne < 1 || ligne > store.count())
        return true;
    const LigneDocument& apres = store.line(ligne);
    // A changed VAT code is turned down before anything is written, so false means that no sum was
    // touched.
    if (apres.Tva != avant.Tva)
        return false;
    const int dec = s.decPTot;
    const SectionAmounts montantAvant = amountsOf(avant, dec);
    const SectionAmounts montantApres = amountsOf(apres, dec);

    if (apres.Type != kSection) {
        if (const int st = subtotalOf(store, ligne, apres.IdSsTotal)) {
            const bool variante = store.line(st).Drapeaux.Variante;
            const SectionAmounts d = counted(apres, montantApres, variante) - counted(avant, montantAvant, variante);
            if (!isZero(d)) {
                addToSubtotal(store.at(st), d, dec);
                mark(changes, st);
            }
        }
    }

    // Up the headings through the section table: the nearest one above,
    // then each of a higher level, each passing on its own change.
    LigneDocument enfantAvant = avant;
    SectionAmounts aAvant = montantAvant;
    SectionAmounts aApres = montantApres;
    int enfant = ligne;
    // For an ordinary line, 256 lets the nearest heading match at any level up to 255.
    int niveau = apres.Type == kSection ? apres.NivTr : 256;
    for (int k = static_cast<int>(store.sections().size()) - 1; k >= 1 && niveau > 1; --k) {
        const SectionEntry& e = store.sections()[static_cast<std::size_t>(k)];
        if (e.type != kSection || e.ligne >= ligne || store.line(e.ligne).NivTr >= niveau)
            continue;
        LigneDocument& h = store.at(e.ligne);
        const bool variante = h.Drapeaux.Variante;
        const SectionAmounts d = counted(store.line(enfant), aApres, variante) - counted(enfantAvant, aAvant, variante);
        // A heading passes on only its own change, so once nothing reaches this one, those above
        // stay as they are.
        if (isZero(d))
            break;
        // This copy must be taken before the heading is updated, since the next difference is
        // measured from it.
        enfantAvant = h;
        addToHeading(h, d, s);
        mark(changes, e.ligne);
        aAvant = amountsOf(enfantAvant, dec);
        aApres = amountsOf(h, dec);
        enfant = e.ligne;
        niveau = h.NivTr;
    }
    return true;
}

} // namespace body
