/*
 * Saves the invoice and handles what surrounds a save: the footer, the move to a neighbouring
 * invoice, the note, the keys and the question asked on closing. These paths meet in save, whose
 * argument tells whether the footer follows; moving and closing save without it. The engine's
 * `modifie` and `lectureSeule` decide whether a save is needed or allowed, and a refused save
 * stops the move or the closing that asked for it.
 */
#include "purchasing/invoicewindow/frmFactureFour.h"

#include "core/forms/FormKeys.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/records/ChampsFiche.h"
#include "core/records/Fiche.h"
#include "core/records/frmSupplement.h"
#include "platform/ctl/ButtonBar.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/win/Beep.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTableWidget>

using purchasing::EnregistrementFacture;

bool frmFactureFour::save(bool footer)
{
    // Read before the save, since a new invoice may exist once stored; the end of the method needs
    // to know which it was.
    const bool existed = facture_->existe;
    const EnregistrementFacture r = facture_->Enregistre(footer);
    switch (r) {
    case EnregistrementFacture::CodeManquant:
    case EnregistrementFacture::CodeExistant:
        field(InvoiceField::Code)->setFocus(Qt::OtherFocusReason);
        return false;
    case EnregistrementFacture::FournisseurManquant:
        field(InvoiceField::Fournisseur)->setFocus(Qt::OtherFocusReason);
        return false;
    case EnregistrementFacture::Echec:
        return false;
    // Nothing to save and read-only are not failures: the footer still opens, and receives the
    // read-only reason.
    case EnregistrementFacture::Enregistre:
    case EnregistrementFacture::RienAFaire:
    case EnregistrementFacture::LectureSeule:
        break;
    }
    showHeader();
    fillGrid();
    if (!footer)
        return true;
    // The window may be destroyed while the footer is open, so `self` must be tested before any
    // member is used again.
    QPointer<frmFactureFour> self(this);
    // The opener is an empty function until one is set; it then counts as a footer not validated.
    const bool validated = affichPied() && affichPied()(*this, facture_->lectureSeule);
    // The invoice is already saved here, so the result is true even when the footer was cancelled.
    if (!self || closing() || !validated)
        return true;
    // A validated invoice is complete: a stored one closes, a new one makes
    // room for the next.
    if (existed)
        close();
    else
        load(QString());
    return true;
}

bool frmFactureFour::FromPied(const purchasing::PiedFactureFour& pied, purchasing::LaterRefusal* refusal)
{
    bool done = false;
    // `done` stays false if the engine call fails inside guard.
    guard(" (FP)", [&] { done = facture_->FromPied(pied, refusal); });
    return done;
}

void frmFactureFour::Bouton_Click(int Index)
{
    if (closing())
        return;
    guard(" (BC)", [&] {
        ctl::pressButton(this, Index,
                         {[this] { save(true); }, [this] { supplement_->Ouvre(); }, [this] { openArticle(); }});
    });
}

void frmFactureFour::PRECSUIV_CLICK(int Index)
{
    if (closing())
        return;
    guard(" (BC)", [&] { precedentSuivant(Index); });
}

// The neighbour by code; from a new invoice, the last or the first.
void frmFactureFour::precedentSuivant(int index)
{
    // A refused save keeps the current invoice on screen. A new invoice is not saved by this move.
    if (facture_->existe && facture_->modifie && facture_->lectureSeule.isEmpty() && !save(false))
        return;
    const QString code = facture_->entete.Code;
    std::unique_ptr<dao::Recordset> rs;
    if (!facture_->existe) {
        rs = base_.OpenTable(QStringLiteral("FactureFour"), QStringLiteral("Code"));
        if (index == 0)
            rs->MoveLast();
        else
            rs->MoveFirst();
        if (rs->Eof() || rs->Bof()) {
            win::Beep();
            return;
        }
    } else {
        // Looks for the nearest code on the wanted side: among A1, A3 and A7, from A3, index 0
        // gives A1 and the other gives A7. At either end there is no match, and the window stays
        // where it is with a beep.
        rs = base_.OpenTable(QStringLiteral("FactureFour"), QStringLiteral("Code"), index == 0 ? QStringLiteral("<")
                                                                                                : QStringLiteral(">"),
                             {code});
        if (rs->NoMatch()) {
            win::Beep();
            return;
        }
    }
    // If the neighbour cannot be loaded, the window closes.
    if (!load(rs->Fields(QStringLiteral("Code")).Value().toString()))
        close();
}

void frmFactureFour::openNote()
{
    // The memo works on a copy, which goes back to the invoice when OuvreMemo returns true and the
    // invoice can be changed.
    QString texte = facture_->entete.note;
    const bool lectureSeule = !facture_->lectureSeule.isEmpty();
    if (OuvreMemo(1, this, Note, texte, QStringLiteral("Note [Facture Fournisseur ") + facture_->entete.Code + "]",
                  lectureSeule)
        && !lectureSeule) {
        facture_->entete.note = texte;
        facture_->modifie = true;
    }
}

void frmFactureFour::proposeCode()
{
    ctl::StdSais* code = field(InvoiceField::Code);
    // A code is proposed for a new invoice, and while its code field can still be edited.
    if (facture_->existe || !code->isEnabled())
        return;
    code->SetText(facture_->ProposeCode());
}

void frmFactureFour::keyPressEvent(QKeyEvent* e)
{
    const int key = ctl::virtualKey(e);
    QWidget* focus = focusWidget();
    // While a cell is being edited the focus is on its editor, a descendant of the grid, hence the
    // second test.
    const bool inGrid = focus && (focus == Grille || Grille->isAncestorOf(focus));
    const bool plain = e->modifiers() == Qt::NoModifier;
    // These keys act on the current line when the focus is in the grid; elsewhere they go on to
    // the general handling below.
    if (plain && inGrid && (key == 120 || key == 121 || key == 118)) {
        e->accept();
        guard(" (KD)", [&] {
            if (key == 120)
                insertRow();
            else if (key == 121)
                deleteRow();
            else
                openArticle();
        });
        return;
    }
    // This is F8, and it works wherever the focus is in the window.
    if (plain && key == 119) {
        e->accept();
        guard(" (KD)", [&] { openOrderLines(); });
        return;
    }
    if (plain && key == 122 && focus == field(InvoiceField::Code)) {
        e->accept();
        guard(" (KD)", [&] { proposeCode(); });
        return;
    }
    // F4 is left to the base class, before the event is accepted here.
    if (e->key() == Qt::Key_F4) {
        forms::ToolWindow::keyPressEvent(e);
        return;
    }
    e->accept();
    int code = key;
    guard(" (KD)", [&] {
        handleRecordFormKey(this, code, int(e->modifiers() & Qt::ShiftModifier ? 1 : 0), [this] { openNote(); });
    });
}

bool frmFactureFour::askSaveBeforeLeaving()
{
    // There may be no invoice yet; an unmodified or read-only one has nothing to lose, so the
    // window may close without asking.
    if (!facture_ || !facture_->modifie || !facture_->lectureSeule.isEmpty())
        return true;
    const int r = AfficheMessage(QStringLiteral("?#Enregistrer les modifications avant de quitter ?"),
                                 QStringLiteral("Quitter"), QStringLiteral("&Oui;&Non;+-&Annuler"));
    if (r == 1) {
        bool saved = false;
        // Not through guard: a failure must not close the window again.
        handleErrors(windowTitle() + QStringLiteral(" (BC)"), [&] { saved = save(false); });
        // Yes lets the window close only if the save succeeded; a refusal or an error leaves it
        // open with the changes.
        return saved;
    }
    // No (2) leaves without saving; any other answer keeps the window open.
    return r == 2;
}

void frmFactureFour::closeEvent(QCloseEvent* e)
{
    // The question is skipped when the window is already closing or was never loaded.
    if (!closing() && loaded() && !askSaveBeforeLeaving()) {
        e->ignore();
        return;
    }
    forms::ToolWindow::closeEvent(e);
}
