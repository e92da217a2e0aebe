#include "documents/bodywindow/CellEntry.h"

#include "core/forms/AfficheErreurSaisie.h"
#include "documents/bodywindow/BodyWindowHooks.h"
#include "documents/bodywindow/frmDFCorps.h"
#include "documents/editor/ValideCellule.h"
#include "platform/ctl/StdSais.h"

namespace body {

namespace {

bool validate(frmDFCorps* w)
{
    ctl::StdSais* c = w->Cellule;
    if (!c->isVisible() || w->readOnly())
        return true;
    const QString avant = c->ValeurGotFocus();
    if (c->Text() == avant)
        return true;
    if (!c->validateEntry()) {
        QString erreur;
        c->GetMessageErreur(erreur);
        AfficheErreurSaisie(c, erreur);
        return false;
    }
    if (!ValideCellule(w->document(), w->screen().currentLine(), w->screen().currentColumn(), c->Text())) {
        c->SetText(avant);
        c->apresPlacement();
        return false;
    }
    w->document().store().OpereLigne(kRead, w->screen().currentLine());
    ScreenChange tout;
    tout.full = true;
    w->refresh(tout);
    c->apresPlacement();
    return true;
}

} // namespace

void installCellEntry()
{
    windowHooks().validateCell = validate;
    windowHooks().cellEntry = true;
}

} // namespace body
