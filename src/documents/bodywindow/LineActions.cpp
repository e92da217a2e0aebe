#include "documents/bodywindow/LineActions.h"

#include "documents/bodywindow/BodyCursor.h"
#include "documents/bodywindow/BodyWindowHooks.h"
#include "documents/bodywindow/frmDFCorps.h"
#include "documents/editor/BodyColumns.h"
#include "documents/editor/LineDeletion.h"
#include "documents/editor/LineInsertion.h"
#include "documents/editor/LineNumbering.h"
#include "documents/editor/SectionInsertion.h"

namespace body {

namespace {

// The body changed around line n: the cursor goes there on the same row,
// in column `colonne` when one is given, and the whole grid is drawn again.
void redrawOn(frmDFCorps* w, int n, int colonne = 0)
{
    BodyDocument& doc = w->document();
    doc.store().OpereLigne(kRead, n);
    doc.setModified(true);
    ScreenChange c = w->screen().place(n, w->screen().currentRow());
    c.full = true;
    w->refresh(c);
    if (colonne != 0)
        placeCursor(w, n, colonne);
    // Chosen from a menu or an icon, the keys may lie elsewhere: a section's
    // name typed at once must reach its cell.
    w->focusCell();
}

int insertLine(LineStore& store, int ligne, BodyAction a)
{
    switch (a) {
    case BodyAction::InsertLine:
        return InsereLigne(store, ligne);
    case BodyAction::InsertContinuation:
        return InsereSuite(store, ligne);
    default:
        return InsereDansOuvrage(store, ligne);
    }
}

bool insert(frmDFCorps* w, BodyAction a)
{
    if (windowHooks().validateCell && !windowHooks().validateCell(w))
        return true;
    const int n = insertLine(w->document().store(), w->screen().currentLine(), a);
    if (n == 0)
        return false;
    redrawOn(w, n);
    return true;
}

// A refusal of a section or subtotal is told by its message, not a beep.
bool insertSection(frmDFCorps* w, BodyAction a)
{
    if (windowHooks().validateCell && !windowHooks().validateCell(w))
        return true;
    BodyDocument& doc = w->document();
    LineStore& store = doc.store();
    const int ligne = w->screen().currentLine();
    if (ligne < 1)
        return false;
    const RecalculSettings s = recalculSettings(doc);
    const int t = a == BodyAction::InsertSubtotal ? InsereSousTotal(store, ligne, s)
                                                  : InsereTranche(store, ligne, a == BodyAction::InsertSection ? 1 : 2, s);
    if (t == 0)
        return true;
    if (doc.settings().numerotation)
        RenumeroteLignes(store, t, 1);
    // A section's title is typed next, whichever column the caret was in.
    redrawOn(w, t, a == BodyAction::InsertSubtotal ? 0 : kDesignationColumn);
    return true;
}

bool deleteLine(frmDFCorps* w)
{
    if (windowHooks().validateCell && !windowHooks().validateCell(w))
        return true;
    BodyDocument& doc = w->document();
    const int ligne = w->screen().currentLine();
    if (ligne < 1 || ligne > doc.store().count())
        return false;
    const int n = deleteLineWithBlock(doc.store(), ligne, deletionSettings(doc));
    if (n == 0)
        return true; // Annuler
    redrawOn(w, n);
    w->PaginationPerimee();
    return true;
}

} // namespace

void installLineActions()
{
    auto previous = windowHooks().action;
    windowHooks().action = [previous](frmDFCorps* w, BodyAction a) {
        switch (a) {
        case BodyAction::InsertLine:
        case BodyAction::InsertContinuation:
        case BodyAction::InsertInWork:
            return insert(w, a);
        case BodyAction::InsertSection:
        case BodyAction::InsertSubSection:
        case BodyAction::InsertSubtotal:
            return insertSection(w, a);
        case BodyAction::DeleteLines:
            if (!w->screen().hasSelection())
                return deleteLine(w);
            break;
        default:
            break;
        }
        return previous && previous(w, a);
    };
}

} // namespace body
