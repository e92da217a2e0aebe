/*
 * Settles the progress of an invoice line once the cursor has left it. The line is remembered by
 * its buffer number, found again by that number, normalised, and reported as changed only when its
 * progress differs.
 */
#include "documents/editor/EcritCellules.h"

#include "documents/editor/BodyDocument.h"
#include "documents/editor/LineTypes.h"
#include "documents/editor/PriceCascade.h"

namespace body {

void normaliseProgress(LigneDocument& l, bool avancementComposantes)
{
    const QChar t = l.Type;
    const bool sansAvancement = t == kSubtotal || isContinuation(t) || (t == u' ' && !lineHasFigures(l))
                                || (isComponent(t, l.NivOuv) && !avancementComposantes);
    if (sansAvancement)
        l.Avt = 0;
    else if (l.QteOrig == 0 && l.PvOrig == 0)
        l.Avt = 100;
}

bool EcritCellules(BodyDocument& doc)
{
    const qint32 id = doc.typedLine();
    if (id == 0)
        return false;
    // Cleared before the later returns, so a typed line is handled once, whatever the outcome.
    doc.setTypedLine(0);
    if (doc.devis())
        return false;
    LineStore& store = doc.store();
    for (int n = 1; n <= store.count(); ++n) {
        if (store.line(n).NumBuf != id)
            continue;
        LigneDocument& l = store.at(n);
        const double avant = l.Avt;
        normaliseProgress(l, doc.settings().avancementComposantes);
        if (l.Avt == avant)
            return false;
        doc.setModified(true);
        // The store's current line is read again, or it would keep the old progress.
        if (store.current().NumBuf == id)
            store.OpereLigne(kRead, n);
        return true;
    }
    return false;
}

} // namespace body
