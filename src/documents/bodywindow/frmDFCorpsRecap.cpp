/*
 * Passes the body's lines to the receiver supplied by the window hooks and, in return, jumps to
 * the line number that comes back.
 */
#include "documents/bodywindow/frmDFCorps.h"

#include "core/messages/AfficheEtat.h"
#include "documents/editor/RecalculeBloc.h"
#include "platform/win/Beep.h"

using namespace body;

void frmDFCorps::AffRecap()
{
    RecapReceiver* recap = windowHooks().recap ? windowHooks().recap(this) : nullptr;
    if (!recap || !opened_) {
        win::Beep();
        return;
    }
    guard(" (ARecap)", [&] {
        body::AffRecap(document_->store(), recalculSettings(*document_), screen_->currentLine(), *recap);
    });
}

void frmDFCorps::FromRecap(int NumLig)
{
    // The number may no longer match the store, so one outside 1 to the line count is ignored.
    guard(" (FRecap)", [&] {
        if (!opened_ || NumLig < 1 || NumLig > document_->store().count())
            return;
        AfficheEtat(QStringLiteral("Recherche en cours ..."));
        screen_->clearSelection();
        ScreenChange c = screen_->jumpTo(NumLig);
        c.full = true;
        refresh(c);
        showStatus();
    });
}
