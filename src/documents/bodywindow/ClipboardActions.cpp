/*
 * Puts the copy, cut and paste keys of a body window to work on its selected lines, through a
 * handler chained in front of the one installed before it. The document work runs inside
 * handleErrors, between a status text and its clearing. The grid is drawn again only when a cut
 * returns a line or a paste yields some.
 */
#include "documents/bodywindow/ClipboardActions.h"

#include "core/errors/HandleErrors.h"
#include "core/messages/AfficheEtat.h"
#include "documents/bodywindow/BodyWindowHooks.h"
#include "documents/bodywindow/frmDFCorps.h"
#include "documents/editor/ClipColler.h"
#include "documents/editor/ClipCopier.h"
#include "documents/editor/ClipCouper.h"
#include "documents/engine/PressePapierLignes.h"

namespace body {

namespace {

QString tag(frmDFCorps* w, const char* where)
{
    return (w->document().devis() ? QStringLiteral("Devis") : QStringLiteral("Facture")) + QLatin1String(where);
}

// The body changed: the cursor stands on line n, the grid is drawn again.
void redrawOn(frmDFCorps* w, int n, int row)
{
    BodyDocument& doc = w->document();
    doc.store().OpereLigne(kRead, n);
    doc.setModified(true);
    ScreenChange c = w->screen().place(n, row);
    // Lines came or went, so a full redraw is forced whatever place() found to change.
    c.full = true;
    w->refresh(c);
}

bool copy(frmDFCorps* w)
{
    const std::optional<std::pair<int, int>> choisies = w->selection();
    if (!choisies) {
        PressePapierLignes().clear();
        return true;
    }
    AfficheEtat(QStringLiteral("Copie en cours ..."));
    handleErrors(tag(w, " (ClipCop)"), [&] { ClipCopier(w->document(), choisies->first, choisies->second); });
    AfficheEtat(QString());
    return true;
}

bool cut(frmDFCorps* w)
{
    const std::optional<std::pair<int, int>> choisies = w->selection();
    if (!choisies || w->readOnly()) {
        PressePapierLignes().clear();
        return true;
    }
    // Stays 0 when nothing was cut; selection, grid and pagination are then left as they were.
    int n = 0;
    AfficheEtat(QStringLiteral("Copie en cours ..."));
    handleErrors(tag(w, " (ClipCop)"), [&] { n = ClipCouper(w->document(), choisies->first, choisies->second); });
    AfficheEtat(QString());
    if (n == 0)
        return true;
    // The selection stood for lines now gone, so it is dropped before the redraw.
    w->screen().clearSelection();
    redrawOn(w, n, w->screen().currentRow());
    w->PaginationPerimee();
    return true;
}

// The cursor goes to the first pasted line, where the current line's row
// was, so that the pasted lines show below it.
bool paste(frmDFCorps* w)
{
    if (PressePapierLignes().empty())
        return true;
    // A refused cell stops the paste, yet the key still counts as handled.
    if (windowHooks().validateCell && !windowHooks().validateCell(w))
        return true;
    PastedLines colles;
    AfficheEtat(QStringLiteral("Collage en cours ..."));
    handleErrors(tag(w, " (ClipCol)"), [&] { colles = ClipColler(w->document(), w->screen().currentLine()); });
    AfficheEtat(QString());
    if (colles)
        redrawOn(w, colles.premiere, w->screen().currentRow());
    return true;
}

} // namespace

void installClipboardActions()
{
    // Actions other than the three go to this earlier handler, or return false without one. A
    // plain assignment to the hook afterwards would drop both.
    auto previous = windowHooks().action;
    windowHooks().action = [previous](frmDFCorps* w, BodyAction a) {
        switch (a) {
        case BodyAction::Copy:
            return copy(w);
        case BodyAction::Cut:
            return cut(w);
        case BodyAction::Paste:
            return paste(w);
        default:
            return previous && previous(w, a);
        }
    };
}

} // namespace body
