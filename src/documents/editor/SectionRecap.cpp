/*
 * Hands the section recap to its receiver row by row: a clearing call, an optional row for priced
 * lines that precede the first section, one row per section heading, then the call that shows it.
 * Heading rows copy figures already held in the store, while the out-of-section row is summed on
 * the spot.
 */
#include "documents/editor/SectionRecap.h"

#include "core/format/Arrondit.h"
#include "documents/editor/LineStore.h"
#include "documents/editor/PriceCascade.h"
#include "documents/engine/LinePricing.h"

namespace body {

namespace {

RecapEntry entryOf(const LigneDocument& l, int ligne)
{
    RecapEntry e;
    e.ligne = ligne;
    e.reference = l.CodeElem.left(20);
    e.designation = l.Libelle.left(50);
    e.qte = l.Qte;
    e.prix = l.Prix;
    e.temps = l.Temps;
    e.avt = l.Avt;
    return e;
}

// The priced lines before the first section, summed as a section would be.
bool outOfSection(LineStore& store, const RecalculSettings& s, RecapEntry& e)
{
    bool priced = false;
    // Headings, subtotals and continuation lines do not make the row appear; a single other line
    // with figures is enough.
    for (int i = 1; i <= store.count() && store.line(i).Type != kSection; ++i) {
        const LigneDocument& l = store.line(i);
        priced = priced || (!isSectionOrSubtotal(l.Type) && !isContinuation(l.Type) && lineHasFigures(l));
    }
    if (!priced)
        return false;
    const TotauxBlocCorps t = recalculeBloc(store, 0, {}, s);
    // A copy, so the prices and time worked out here for the recap are not written to the store's
    // own out-of-section line.
    LigneDocument hors = store.outOfSection();
    pricing::pricesFromSums(hors.Prix, t, {s.decPU, s.tauxEuro, s.dossierEuro, s.calculEuro, s.actualisation});
    hors.Temps = Arrondit(t.Temps[0] + t.Temps[1] + t.Temps[2], 2);
    e = entryOf(hors, 1);
    return true;
}

} // namespace

int AffRecap(LineStore& store, const RecalculSettings& s, int courante, RecapReceiver& recap)
{
    recap.PutTabTr(-1, RecapEntry{});
    int rows = 0;
    int selected = 0;
    RecapEntry hors;
    if (outOfSection(store, s, hors)) {
        recap.PutTabTr(0, hors);
        ++rows;
    }
    for (std::size_t k = 1; k < store.sections().size(); ++k) {
        const SectionEntry& entree = store.sections()[k];
        if (entree.type != kSection)
            continue;
        if (entree.ligne <= courante)
            selected = rows;
        recap.PutTabTr(static_cast<int>(k), entryOf(store.line(entree.ligne), entree.ligne));
        ++rows;
    }
    recap.ActiveForm(rows, selected);
    return rows;
}

} // namespace body
