/*
 * Takes over the two deletion actions while lines are selected and leaves other cases to the
 * action hook set before it. The store's line count, compared before and after, tells whether
 * anything was deleted. Only then is the selection dropped, a remaining line made current, the
 * document marked modified, the grid redrawn in full and the pagination declared out of date.
 */
#include "documents/bodywindow/SelectionActions.h"

#include "core/errors/HandleErrors.h"
#include "documents/bodywindow/BodyWindowHooks.h"
#include "documents/bodywindow/frmDFCorps.h"
#include "documents/editor/LineDeletion.h"

#include <algorithm>

namespace body {

namespace {

bool deleteSelection(frmDFCorps* w)
{
    const std::optional<std::pair<int, int>> choisies = w->selection();
    if (!choisies)
        return false;
    BodyDocument& doc = w->document();
    LineStore& store = doc.store();
    const int avant = store.count();
    int n = 0;
    const QString word = doc.devis() ? QStringLiteral("Devis") : QStringLiteral("Facture");
    handleErrors(word + QStringLiteral(" (SupLig)"),
                 [&] { n = deleteSelectedLines(store, choisies->first, choisies->second, deletionSettings(doc)); });
    if (store.count() == avant)
        return true; // Non
    ScreenChange c = w->screen().clearSelection();
    if (store.count() == 0)
        store.OpereLigne(kReset, 0);
    n = std::clamp(n, 1, store.count());
    store.OpereLigne(kRead, n);
    doc.setModified(true);
    // This replaces the change returned by clearSelection; the full redraw covers the rows it
    // would have named.
    c = w->screen().place(n, w->screen().currentRow());
    c.full = true;
    w->refresh(c);
    w->PaginationPerimee();
    return true;
}

} // namespace

void installSelectionActions()
{
    auto previous = windowHooks().action;
    windowHooks().action = [previous](frmDFCorps* w, BodyAction a) {
        if ((a == BodyAction::DeleteLines || a == BodyAction::DeleteSelection) && w->selection())
            return deleteSelection(w);
        return previous && previous(w, a);
    };
}

} // namespace body
