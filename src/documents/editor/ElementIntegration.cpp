/*
 * Inserts a list of library works or articles as consecutive lines. Each code first gets a line of
 * its own, which the library insertion then fills; when the code is not found, that line is
 * deleted again. The redraw bracket holds back the repainting until the whole list is done.
 */
#include "documents/editor/ElementIntegration.h"

#include "documents/editor/BodyDocument.h"
#include "documents/editor/DeferredRedraw.h"
#include "documents/editor/LibraryInsertion.h"
#include "documents/editor/LineTypes.h"
#include "documents/editor/WorkNesting.h"

#include <algorithm>
#include <optional>

namespace body {

IntegrationResult IntegreElements(BodyDocument& doc, int ligne, const QStringList& codes, bool ouvrages)
{
    IntegrationResult r;
    LineStore& store = doc.store();
    if (codes.isEmpty() || doc.readOnly())
        return r;
    DeferredRedraw::Bracket bracket(doc.redraw());
    const int avant = std::clamp(ligne, 1, store.count() + 1);
    // The place's level and kind, as the nesting rules read them.
    const LigneDocument& ici = store.line(avant);
    const int niveauIci = ici.NivOuv;
    const QChar typeIci = ici.Type;
    // Taken once, at the first line inserted, and kept for the rest, so later codes get the same
    // level although their neighbours are now lines just written.
    std::optional<InsertionContext> contexte;
    for (const QString& code : codes) {
        if (ouvrages && !PeutIntegrerOuvrage(doc.database(), contexte ? contexte->niveau : niveauIci,
                                             contexte ? (contexte->niveau > 0 ? QChar(u'F') : QChar(u' ')) : typeIci,
                                             code))
            continue;
        // derniere stays 0 until a code succeeds, so after a refused or missing first code the
        // next one still goes before the requested line.
        const int place = r.derniere == 0 ? store.OpereLigne(kInsertBefore, avant)
                                          : store.OpereLigne(kInsertAfter, r.derniere);
        if (!contexte)
            contexte = contextAt(doc, place);
        store.at(place).NivOuv = contexte->niveau;
        const InsertionResult e = ouvrages ? InsereOuvrage(doc, place, code, *contexte)
                                           : InsereArticle(doc, place, code, *contexte);
        if (!e.found) {
            store.OpereLigne(kDelete, place);
            continue;
        }
        if (r.premiere == 0)
            r.premiere = place;
        r.derniere = e.derniere;
        r.visibles += e.visibles;
        ++r.inseres;
    }
    if (r.inseres > 0) {
        doc.setModified(true);
        doc.redraw().markAll();
    }
    return r;
}

} // namespace body
