/*
 * Adds one line to the store and gives it the type, level and flags that its place calls for. Each
 * function checks the place first and returns 0 without touching the store when it refuses;
 * otherwise OpereLigne makes the line and the function adjusts what the store's general rules
 * left.
 */
#include "documents/editor/LineInsertion.h"

#include "documents/editor/LineStore.h"

#include <algorithm>

namespace body {

int InsereLigne(LineStore& store, int ligne)
{
    if (ligne < 1 || ligne > store.count())
        return 0;
    return store.OpereLigne(kInsertBefore, ligne);
}

int InsereSuite(LineStore& store, int ligne)
{
    int dessus = 0;
    for (int h = std::min(ligne, store.count() + 1) - 1; h >= 1 && !dessus; --h)
        if (store.isVisible(h))
            dessus = h;
    // A subtotal heads no text either: one under it would stand alone.
    if (dessus == 0 || isSectionOrSubtotal(store.line(dessus).Type))
        return 0;
    // A copy, because the insertion may move the stored lines and leave a reference dangling.
    const LigneDocument tete = store.line(dessus);
    const int n = store.OpereLigne(kInsertAfter, dessus);
    LigneDocument& l = store.at(n);
    l.Type = continuationOf(tete.Type);
    l.NivOuv = tete.NivOuv;
    l.IdTranche = tete.IdTranche;
    l.IdSsTotal = tete.IdSsTotal;
    l.NivTr = tete.NivTr;
    l.Drapeaux = LineFlags{};
    l.Drapeaux.NonEdit = tete.Drapeaux.NonEdit;
    l.Drapeaux.Variante = tete.Drapeaux.Variante;
    return n;
}

int InsereDansOuvrage(LineStore& store, int ligne)
{
    if (store.displayMode() >= 3 || ligne < 2 || ligne > store.count())
        return 0;
    const LigneDocument dessus = store.line(ligne - 1);
    const LigneDocument ici = store.line(ligne);
    if (dessus.Type == kSection || isContinuation(ici.Type))
        return 0;
    // Between a level 2 component and a line in the open (level 0), the new line gets 0 + 1 = 1;
    // between two level 1 components it keeps 1.
    int niveau = dessus.NivOuv;
    if ((ici.Type == kWork || ici.Type == kSubWork) && ici.NivOuv <= dessus.NivOuv)
        niveau = ici.NivOuv;
    else if (dessus.NivOuv > ici.NivOuv)
        niveau = ici.NivOuv + 1;
    const int n = store.OpereLigne(kInsertBefore, ligne);
    LigneDocument& l = store.at(n);
    l.Type = u' ';
    l.NivOuv = static_cast<quint8>(niveau);
    if (niveau > 0) {
        l.IdSsTotal = dessus.IdSsTotal;
        l.Drapeaux.NonEdit = dessus.Drapeaux.NonEdit;
        l.Drapeaux.Variante = dessus.Drapeaux.Variante;
    }
    return n;
}

} // namespace body
