/*
 * Places the four line toggles in front of the action hook that was there before and hands other
 * actions on to it. A toggle validates the edited cell, changes the store through the editor
 * functions, then reads a line back as current and redraws the whole grid. Redrawing follows a
 * refusal too, so a false result changes only the hook's answer.
 */
#include "documents/bodywindow/FlagActions.h"

#include "core/errors/HandleErrors.h"
#include "documents/bodywindow/BodyWindowHooks.h"
#include "documents/bodywindow/frmDFCorps.h"
#include "documents/editor/FlagToggles.h"

#include <algorithm>

namespace body {

namespace {

const char* tagOf(BodyAction a)
{
    // The hard line break has no case of its own and takes the default tag.
    switch (a) {
    case BodyAction::TogglePageBreak: return " (Sc_OSPage)";
    case BodyAction::ToggleNotPrinted: return " (Sc_EdtNE)";
    case BodyAction::ToggleNotIncluded: return " (Sc_OptV)";
    default: return " (Sc_OSLig)";
    }
}

// The last display line of the designation headed by `tete`.
int lastPiece(const LineStore& store, int tete)
{
    int fin = tete;
    while (fin < store.count() && isContinuation(store.line(fin + 1).Type))
        ++fin;
    return fin;
}

// Carries out the toggle on the current line; false when it was refused
// without a message.
bool toggle(frmDFCorps* w, BodyAction a, int& stay)
{
    BodyDocument& doc = w->document();
    LineStore& store = doc.store();
    const int ligne = w->screen().currentLine();
    switch (a) {
    case BodyAction::TogglePageBreak:
        // A refusal has shown its message.
        if (!BasculeSautPage(store, ligne))
            return true;
        break;
    case BodyAction::ToggleNotPrinted:
    case BodyAction::ToggleNotIncluded: {
        const BlockFlag f = a == BodyAction::ToggleNotPrinted ? BlockFlag::NotPrinted : BlockFlag::NotIncluded;
        // Leaving here skips setModified, so a refusal does not mark the document changed.
        if (!BasculeDrapeau(store, ligne, f, doc.settings().numerotation, recalculSettings(doc)))
            return false;
        break;
    }
    default: {
        const int tete = BasculeSautLigne(doc, ligne);
        if (tete == 0)
            return false;
        stay = std::min(ligne, lastPiece(store, tete));
        break;
    }
    }
    doc.setModified(true);
    return true;
}

bool act(frmDFCorps* w, BodyAction a)
{
    // A cell that fails validation counts as handled: true is returned and nothing is toggled.
    if (windowHooks().validateCell && !windowHooks().validateCell(w))
        return true;
    const QString word = w->document().devis() ? QStringLiteral("Devis") : QStringLiteral("Facture");
    bool done = true;
    int stay = w->screen().currentLine();
    handleErrors(word + QLatin1String(tagOf(a)), [&] { done = toggle(w, a, stay); });
    w->document().store().OpereLigne(kRead, stay);
    ScreenChange c = w->screen().place(stay, w->screen().currentRow());
    c.full = true;
    w->refresh(c);
    return done;
}

} // namespace

void installFlagActions()
{
    auto previous = windowHooks().action;
    windowHooks().action = [previous](frmDFCorps* w, BodyAction a) {
        switch (a) {
        case BodyAction::TogglePageBreak:
        case BodyAction::ToggleNotPrinted:
        case BodyAction::ToggleNotIncluded:
        case BodyAction::ToggleLineBreak:
            return act(w, a);
        default:
            return previous && previous(w, a);
        }
    };
}

} // namespace body
