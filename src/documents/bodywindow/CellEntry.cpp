/*
 * Carries a typed cell value into the document and connects the body window's hooks. validate() is
 * the gate other code calls through windowHooks().validateCell before it leaves a cell or reads
 * the document: true means the document is up to date with the cell, false that the cursor must
 * stay. installCellEntry() sets the basic hooks, then calls the installers of the other features.
 */
#include "documents/bodywindow/CellEntry.h"

#include "core/forms/AfficheErreurSaisie.h"
#include "documents/bodywindow/BodyMenus.h"
#include "documents/bodywindow/BodyWindowHooks.h"
#include "documents/bodywindow/CellLists.h"
#include "documents/bodywindow/ClipboardActions.h"
#include "documents/bodywindow/ColumnMenuActions.h"
#include "documents/bodywindow/ElementLists.h"
#include "documents/bodywindow/FlagActions.h"
#include "documents/bodywindow/LineActions.h"
#include "documents/bodywindow/SelectionActions.h"
#include "documents/bodywindow/SideForms.h"
#include "documents/bodywindow/frmDFCorps.h"
#include "core/records/ExistenceTables.h"
#include "core/records/VerifieExistence.h"
#include "documents/editor/EcritCellules.h"
#include "documents/editor/SupplierStep.h"
#include "documents/editor/ValideCellule.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Recordset.h"

namespace body {

namespace {

bool validate(frmDFCorps* w)
{
    ctl::StdSais* c = w->Cellule;
    if (!c->isVisible() || w->readOnly())
        return true;
    const QString avant = c->ValeurGotFocus();
    // An untouched value passes without a check and does not mark the document for redrawing.
    if (c->Text() == avant)
        return true;
    // The control judges the entry by itself first. ValideCellule() then judges it against the
    // document, and its refusal puts the former value back into the cell.
    if (!c->validateEntry()) {
        QString erreur;
        c->GetMessageErreur(erreur);
        AfficheErreurSaisie(c, erreur);
        return false;
    }
    // Only the lines the change reached are drawn again, when it is done.
    BodyDocument& doc = w->document();
    const int ligne = w->screen().currentLine();
    // Taken before the change: if 12 lines become 14, the lines below have moved and the whole
    // body is marked, otherwise just this line.
    const int nombre = doc.store().count();
    DeferredRedraw::Bracket bracket(doc.redraw());
    if (!ValideCellule(doc, ligne, w->screen().currentColumn(), c->Text())) {
        c->SetText(avant);
        c->apresPlacement();
        return false;
    }
    // Brings the store's current record in step with the line as ValideCellule() left it.
    doc.store().OpereLigne(kRead, ligne);
    if (doc.store().count() != nombre)
        doc.redraw().markAll();
    else
        doc.redraw().markLines(ligne, ligne);
    return true;
}

// A missing supplier is told, and may be created, as in every record form.
bool supplierOnRecord(BodyDocument& doc, const QString& code)
{
    // The context takes a bare pointer to the table, so the table must stay open until
    // VerifieExistence() has returned.
    auto table = records::kSupplierTable.open(&doc.database());
    ContexteExistence c = records::existenceContext(records::kSupplierTable, table.get(), {.code = code});
    return VerifieExistence(c);
}

} // namespace

void installCellEntry()
{
    windowHooks().validateCell = validate;
    windowHooks().cellEntry = true;
    windowHooks().leaveLine = [](frmDFCorps* w) { return EcritCellules(w->document()); };
    supplierExists() = supplierOnRecord;
    windowHooks().searchCell = [](frmDFCorps* w, bool shift) { return CellLists::of(w)->request(shift); };
    installElementLists();
    installLineActions();
    installFlagActions();
    installSelectionActions();
    installClipboardActions();
    installSideForms();
    // installBodyMenus() wraps the button and action hooks it finds, so its place among these
    // calls decides which handlers it passes on to.
    installBodyMenus();
    installColumnMenuActions();
}

} // namespace body
