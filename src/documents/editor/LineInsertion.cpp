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

} // namespace body
