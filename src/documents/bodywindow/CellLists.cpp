/*
 * Opens the list, record or editor that suits the current cell and brings the answer back into the
 * line. request() lets cellSearch() decide the kind from the line, the column and the settings,
 * then starts it. Lists report to FromZUVListe(), because this object is passed as their receiver,
 * and a chosen value mostly ends in takeValue(), which runs the cell's validation. The designation
 * editor returns its text directly, and article and work lists are passed on to the function held
 * by elementList().
 */
#include "documents/bodywindow/CellLists.h"

#include "company/services/AccountingLink.h"
#include "company/settings/ParametresSociete.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/FormTable.h"
#include "core/records/ExistenceTables.h"
#include "core/records/VerifieExistence.h"
#include "core/tables/Tables.h"
#include "documents/bodywindow/BodyWindowHooks.h"
#include "documents/bodywindow/ElementLists.h"
#include "documents/bodywindow/frmDFCorps.h"
#include "documents/editor/CellSearch.h"
#include "documents/editor/DesignationEdit.h"
#include "documents/editor/ModifValeurLigne.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/win/Beep.h"

namespace body {

namespace {

bool is(const QString& type, const char* code) { return type.compare(QLatin1String(code), Qt::CaseInsensitive) == 0; }

} // namespace

CellLists::CellLists(frmDFCorps* corps) : QObject(corps), corps_(corps)
{
    setObjectName(QStringLiteral("CellLists"));
}

CellLists* CellLists::of(frmDFCorps* corps)
{
    if (auto* existing = corps->findChild<CellLists*>(QStringLiteral("CellLists"), Qt::FindDirectChildrenOnly))
        return existing;
    return new CellLists(corps);
}

// One slot shared by the bodies, returned by reference so that another part can fill it. While it
// is empty, choices from the element lists are dropped.
std::function<void(frmDFCorps*, lists::frmZUVListe*, int)>& CellLists::elementList()
{
    static std::function<void(frmDFCorps*, lists::frmZUVListe*, int)> f;
    return f;
}

QWidget* CellLists::ownerForm() { return corps_; }

// True means the key was dealt with, even if it was refused with a beep or held back by a bad cell
// value. False says that the cell has nothing to search.
bool CellLists::request(bool shift)
{
    CellSearchContext c;
    c.readOnly = corps_->readOnly();
    c.worksFirst = companyParameters().RechOuvDefaut;
    c.accountingLink = VerifieLogicielCompta();
    const int ligne = corps_->screen().currentLine();
    const CellSearchRequest r = cellSearch(corps_->document().store().line(ligne), corps_->screen().currentColumn(), shift, c);
    switch (r.kind) {
    case CellSearchKind::None:
        return false;
    case CellSearchKind::Refused:
        win::Beep();
        return true;
    case CellSearchKind::ArticleList:
    case CellSearchKind::WorkList:
        // The element list works on the document, so a typed value must be accepted first. If it
        // is not, the cursor stays and no list opens.
        if (windowHooks().validateCell && !windowHooks().validateCell(corps_))
            return true;
        // Under the main window: a list kept open must leave the body usable.
        if (!ElementLists::of(corps_)->showAgain(r.typeListe))
            lists::OuvreListe(forms::mainWindow(), r.typeListe, this, r.mode);
        return true;
    case CellSearchKind::PurchasePrices: {
        // The filter found by cellSearch() narrows the list, for instance to the prices that
        // concern this line.
        lists::ListOptions o;
        o.condition = r.filtre;
        lists::OuvreListe(corps_, r.typeListe, this, r.mode, o);
        return true;
    }
    case CellSearchKind::Suppliers:
        lists::OuvreListe(corps_, r.typeListe, this, r.mode);
        return true;
    case CellSearchKind::SupplierRecord:
        openSupplierRecord();
        return true;
    case CellSearchKind::AccountChooser:
        ChoisitCompteCompta(this, corps_->Cellule, corps_->Cellule->Format());
        return true;
    case CellSearchKind::DesignationEditor:
        editDesignation();
        return true;
    }
    return false;
}

void CellLists::openSupplierRecord()
{
    auto db = companyDatabase();
    if (!db)
        return;
    // The existence context holds bare pointers into db and table, so both stay in scope until the
    // check is done.
    auto table = records::kSupplierTable.open(db.get());
    ContexteExistence c = records::existenceContext(records::kSupplierTable, table.get(),
                                                    {.mode = kExistenceOpen,
                                                     .form = corps_,
                                                     .codeField = corps_->Cellule,
                                                     .code = corps_->Cellule->Text().trimmed(),
                                                     .previous = corps_->Cellule->ValeurGotFocus()});
    VerifieExistence(c);
}

void CellLists::editDesignation()
{
    if (!windowHooks().designationEditor) {
        win::Beep();
        return;
    }
    // The editor shows the line's text: what was typed into the cell goes
    // there first, or the editor opens on the old text and its answer
    // replaces the typed one.
    if (windowHooks().validateCell && !windowHooks().validateCell(corps_))
        return;
    BodyDocument& doc = corps_->document();
    const QString word = doc.devis() ? QStringLiteral("Devis") : QStringLiteral("Facture");
    handleErrors(word + QStringLiteral(" (ADesig)"), [&] {
        const int ligne = corps_->screen().currentLine();
        // No value means the text was left unchanged, and the document is then not touched. An
        // empty string is still an answer and is written.
        const std::optional<QString> texte = windowHooks().designationEditor(corps_, designationText(doc.store(), ligne));
        if (!texte)
            return;
        ReformeDesignation(doc, ligne, *texte);
        corps_->PaginationPerimee();
        // A designation can run over several lines, so the typed line is its head. The head is
        // looked up after ReformeDesignation(), which may have rearranged the lines.
        doc.setTypedLine(doc.store().line(designationHead(doc.store(), ligne)).NumBuf);
        ScreenChange tout;
        tout.full = true;
        corps_->refresh(tout);
    });
}

// The chosen value goes through the same check as a typed one.
void CellLists::takeValue(const QString& valeur)
{
    // validate() compares the text with ValeurGotFocus(), so choosing the value the cell already
    // had changes nothing in the document.
    corps_->Cellule->SetText(valeur);
    if (windowHooks().validateCell)
        windowHooks().validateCell(corps_);
}

void CellLists::FromZUVListe(lists::frmZUVListe* F, const QString& TypeListe, int indexBouton)
{
    // Handled before the tests below, so the receiver gets the list and the button number as they
    // came, whichever button was pressed.
    if (is(TypeListe, "ELEMARTDF") || is(TypeListe, "ELEMOUVDF")) {
        if (elementList())
            elementList()(corps_, F, indexBouton);
        return;
    }
    // Button 2 of the price list switches to the supplier list. Its choice comes back to this same
    // method and is taken by the FOURNI branch.
    if (is(TypeListe, "ELEMPA") && indexBouton == 2) {
        lists::OuvreListe(corps_, QStringLiteral("FOURNI"), this, QStringLiteral("Recherche"));
        return;
    }
    // From here on just button 0 on a valid record counts as a choice.
    if (!F || indexBouton != 0 || !F->EnregValide())
        return;
    BodyDocument& doc = corps_->document();
    const int ligne = corps_->screen().currentLine();
    if (is(TypeListe, "FOURNI")) {
        takeValue(F->GetID().toString());
    } else if (is(TypeListe, "ELEMPA")) {
        const PurchaseChoice c = readPurchasePrice(doc.database(), F->GetID());
        if (!c.found)
            return;
        // A price with a supplier needs only the supplier code: the cell's validation does the
        // rest, as if the code had been typed.
        if (!c.withoutSupplier) {
            takeValue(c.fournisseur);
            return;
        }
        // Without a supplier there is no code to validate, so the cell is emptied and the line is
        // changed directly. The price is written only if value 20 could be cleared, and the line
        // counts as typed once both changes succeed.
        corps_->Cellule->SetText(QString());
        if (ModifValeurLigne(doc, ligne, 20, QString()) && ModifValeurLigne(doc, ligne, 5, c.paNet))
            doc.setTypedLine(doc.store().line(ligne).NumBuf);
        // Read again whether or not the changes were accepted, so that the current record and the
        // redrawn screen show what the line really holds.
        doc.store().OpereLigne(kRead, ligne);
        ScreenChange tout;
        tout.full = true;
        corps_->refresh(tout);
        corps_->Cellule->apresPlacement();
    } else if (is(TypeListe, "LIENCP") || is(TypeListe, "COMPTA_CPT")) {
        takeValue(F->GetID().toString());
    }
}

} // namespace body
