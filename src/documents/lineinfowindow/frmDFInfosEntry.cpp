/*
 * Handles typing, keys and list choices in the information window, and sends each accepted value
 * to the line in the body. Entering a field shows its help; leaving it checks the text and passes
 * a real change to changeLine. A supplier goes through SetFourSsTrait first, whether typed or
 * picked from a list, and codeAvant_ holds the code to put back if it is refused. Lists answer
 * later through FromZUVListe, so their choices are written without waiting for a field to be left.
 */
#include "documents/lineinfowindow/frmDFInfos.h"

#include "company/services/AccountingLink.h"
#include "company/settings/ParametresSociete.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/EscValidates.h"
#include "core/messages/AfficheEtat.h"
#include "documents/bodywindow/frmDFCorps.h"
#include "documents/editor/BodyDocument.h"
#include "documents/editor/CellSearch.h"
#include "documents/editor/ModifValeurLigne.h"
#include "documents/editor/SupplierStep.h"
#include "documents/fields/LitDateSaisieChamp.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"

#include <QKeyEvent>

#include <algorithm>

using namespace body;

namespace {

QString entryErrorTag(const char* tag) { return QStringLiteral("Informations") + QLatin1String(tag); }

bool is(const QString& type, const char* code) { return type.compare(QLatin1String(code), Qt::CaseInsensitive) == 0; }

// One change of the line, drawn in the body when accepted.
bool changeLine(BodyDocument& doc, int ligne, int cell, const QVariant& valeur)
{
    // Opened before the change, so that the change and the line mark fall within one bracket.
    DeferredRedraw::Bracket bracket(doc.redraw());
    if (!ModifValeurLigne(doc, ligne, cell, valeur))
        return false;
    doc.redraw().markLines(ligne, ligne);
    return true;
}

} // namespace

void frmDFInfos::fieldEntered(int index)
{
    handleErrors(entryErrorTag(" (SGF)"), [&] {
        QString help;
        if (index == kInfoVat)
            help = QStringLiteral("F4 : Liste des taux de TVA - Barre Espacement : Taux suivant");
        else if (index == kInfoSupplier)
            help = QStringLiteral("F4 : Liste des fournisseurs/sous-traitants");
        else if (index == kInfoAccount && VerifieLogicielCompta())
            help = QStringLiteral("F4 : Plan comptable");
        AfficheEtat(help);
        if (index == kInfoSupplier)
            codeAvant_ = Saisie[kInfoSupplier]->Text();
    });
}

void frmDFInfos::fieldLeft(int index)
{
    ctl::StdSais* s = Saisie[size_t(index)];
    // Filling the entries and hiding the window can also take the focus away; neither is an entry
    // by the user.
    if (filling_ || !isVisible() || !s->isEnabled())
        return;
    handleErrors(entryErrorTag(" (SLF)"), [&] {
        if (ErreurSaisie()) {
            s->SetText(s->ValeurGotFocus());
            AfficheErreurSaisie(s);
            return;
        }
        // Read first, as the steps below may move the focus.
        const int key = KeyLostFocus();
        if (index == kInfoVat)
            showVatRate();
        if (index == kInfoSupplier) {
            if (!supplierLeft())
                return;
        } else if (s->Text() != s->ValeurGotFocus() && s->Text() != shown_[size_t(index)]) {
            // Reached when the text differs both from its value on entry and from what the line
            // filled in. An entry of 10 merely reformatted to a shown 10,00 is therefore no
            // change.
            const QVariant valeur = LitDateSaisie(*s);
            if (!changeLine(corps_->document(), numLig_, infoCell(index, dossierEuro_), valeur)) {
                // Refused by the body: the field as it was.
                s->SetText(s->ValeurGotFocus());
                s->SetFocus();
                return;
            }
        }
        // Enter on the last field validates the window; a refused value has returned above and
        // keeps it open.
        if (key == ctl::VkReturn && index == lastInfoField(numLig_ == kWholeDocument, avancement_))
            valider();
    });
}

// The supplier step for a typed code, then the code into the line.
bool frmDFInfos::supplierLeft()
{
    const QString code = Saisie[kInfoSupplier]->Text().trimmed();
    // Spaces around the code do not count as a change, and an unchanged code skips the supplier
    // step.
    if (code == codeAvant_.trimmed())
        return true;
    if (!SetFourSsTrait(0, code)) {
        Saisie[kInfoSupplier]->SetText(codeAvant_);
        showSupplierName(codeAvant_.trimmed());
        Saisie[kInfoSupplier]->SetFocus();
        return false;
    }
    codeAvant_ = code;
    if (!changeLine(corps_->document(), numLig_, infoCell(kInfoSupplier, dossierEuro_), code))
        return false;
    return true;
}

// A line with no supplier kind accepts at once with nothing done. On a refusal the callers put the
// field back, not this method.
bool frmDFInfos::SetFourSsTrait(int Op, const QString& code)
{
    if (kind_.isNull())
        return true;
    // The qualifier matters: the bare name would find this method, not the function in body.
    if (!body::SetFourSsTrait(corps_->document(), Op, code, numLig_))
        return false;
    showSupplierName(code);
    return true;
}

void frmDFInfos::takeSupplier(const QString& code)
{
    // The focus may not have entered the field, so the code to fall back on is noted here;
    // supplierLeft then treats the choice as a typed one.
    codeAvant_ = Saisie[kInfoSupplier]->Text();
    Saisie[kInfoSupplier]->SetText(code);
    supplierLeft();
}

void frmDFInfos::takeAccount(const QString& code)
{
    ctl::StdSais* s = Saisie[kInfoAccount];
    const QString avant = s->Text();
    s->SetText(code);
    // The same account again changes nothing; a refused one gives the field its old text back.
    if (code != avant && !changeLine(corps_->document(), numLig_, infoCell(kInfoAccount, dossierEuro_), code))
        s->SetText(avant);
}

void frmDFInfos::search(int index)
{
    if (!Saisie[size_t(index)]->isEnabled())
        return;
    handleErrors(entryErrorTag(" (SR)"), [&] {
        if (index == kInfoAccount) {
            if (VerifieLogicielCompta())
                ChoisitCompteCompta(this, Saisie[kInfoAccount], Saisie[kInfoAccount]->Format());
            return;
        }
        if (index != kInfoSupplier || kind_.isNull())
            return;
        CellSearchContext c;
        c.readOnly = disabled_;
        c.accountingLink = VerifieLogicielCompta();
        // Cell 20 is the one FromZUVListe writes the supplier to; search results of other kinds
        // than prices and suppliers open no list.
        const CellSearchRequest r = cellSearch(corps_->document().store().line(numLig_), 20, false, c);
        if (r.kind != CellSearchKind::PurchasePrices && r.kind != CellSearchKind::Suppliers)
            return;
        lists::ListOptions o;
        if (!r.filtre.isEmpty())
            o.condition = r.filtre;
        codeAvant_ = Saisie[kInfoSupplier]->Text();
        lists::OuvreListe(this, r.typeListe, this, r.mode, o);
    });
}

void frmDFInfos::FromZUVListe(lists::frmZUVListe* F, const QString& TypeListe, int indexBouton)
{
    handleErrors(entryErrorTag(" (FZL)"), [&] {
        const bool prix = is(TypeListe, "ELEMPA");
        if (prix || is(TypeListe, "FOURNI")) {
            QPointer<lists::frmZUVListe>& mine = prix ? listePrix_ : listeFournisseurs_;
            QPointer<lists::frmZUVListe>& other = prix ? listeFournisseurs_ : listePrix_;
            // Code -2 hands over the list window, kept in a guarded pointer so that the other list
            // can be closed later.
            if (indexBouton == -2) {
                mine = F;
                return;
            }
            if (prix && indexBouton == 2) {
                lists::OuvreListe(this, QStringLiteral("FOURNI"), this, QStringLiteral("Recherche"));
                return;
            }
            if (indexBouton != 0 && indexBouton != 1)
                return;
            // Button 0 or 1 ends the search, so the second list goes too; F itself is left alone.
            if (other && other != F)
                other->close();
            if (indexBouton != 0 || !F || !F->EnregValide())
                return;
            if (!prix) {
                takeSupplier(F->GetID().toString());
                return;
            }
            BodyDocument& doc = corps_->document();
            const PurchaseChoice c = readPurchasePrice(doc.database(), F->GetID());
            if (!c.found)
                return;
            // Supplier first, then price: a refused supplier leaves the price untouched. A price
            // without supplier changes cell 5 alone.
            if (!c.withoutSupplier) {
                codeAvant_ = Saisie[kInfoSupplier]->Text();
                Saisie[kInfoSupplier]->SetText(c.fournisseur);
                if (!SetFourSsTrait(1, c.fournisseur)) {
                    Saisie[kInfoSupplier]->SetText(codeAvant_);
                    return;
                }
                if (!changeLine(doc, numLig_, 20, c.fournisseur))
                    return;
            }
            changeLine(doc, numLig_, 5, c.paNet);
            return;
        }
        if ((is(TypeListe, "LIENCP") || is(TypeListe, "COMPTA_CPT")) && indexBouton == 0 && F)
            takeAccount(F->GetID().toString());
    });
}

bool frmDFInfos::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // A watched object that is not an entry gives kInfoFields, one past the last index, and
        // the test below drops it.
        const int index = int(std::find(Saisie.begin(), Saisie.end(), watched) - Saisie.begin());
        if (k->key() == Qt::Key_F4 && k->modifiers() == Qt::NoModifier && index < kInfoFields) {
            search(index);
            return true;
        }
        // Taken before the entry sees them, so window keys work whichever field has the focus.
        if (forms::isWindowKey(k)) {
            keyPressEvent(k);
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void frmDFInfos::keyPressEvent(QKeyEvent* e)
{
    handleErrors(entryErrorTag(" (FKD)"), [&] { forms::escValidatesKey(this, e, [this] { valider(); }); });
}
