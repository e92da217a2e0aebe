#include "documents/bodywindow/LineActions.h"

#include "documents/bodywindow/BodyWindowHooks.h"
#include "documents/bodywindow/frmDFCorps.h"
#include "documents/editor/LineInsertion.h"

namespace body {

namespace {

bool insert(frmDFCorps* w, BodyAction a)
{
    if (windowHooks().validateCell && !windowHooks().validateCell(w))
        return true;
    BodyDocument& doc = w->document();
    LineStore& store = doc.store();
    const int ligne = w->screen().currentLine();
    const int n = a == BodyAction::InsertLine ? InsereLigne(store, ligne) : InsereSuite(store, ligne);
    if (n == 0)
        return false;
    store.OpereLigne(kRead, n);
    doc.setModified(true);
    ScreenChange c = w->screen().place(n, w->screen().currentRow());
    c.full = true;
    w->refresh(c);
    return true;
}

} // namespace

void installLineActions()
{
    auto previous = windowHooks().action;
    windowHooks().action = [previous](frmDFCorps* w, BodyAction a) {
        if (a == BodyAction::InsertLine || a == BodyAction::InsertContinuation)
            return insert(w, a);
        return previous && previous(w, a);
    };
}

} // namespace body
