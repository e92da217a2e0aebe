// The work form's fields, keys and size.
#include "library/workwindow/frmElemOuv.h"

#include "library/families/CodesFamille.h"
#include "library/families/FamilyTable.h"
#include "library/listfilters/RechercheFamille.h"
#include "library/workrecord/WorkEditor.h"

#include "company/vat/ListeTva.h"
#include "core/records/ExistenceTables.h"
#include "core/records/FicheListe.h"
#include "grid/view/GridPicture.h"
#include "lists/window/frmZUVListe.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/records/BoutonsFiche.h"
#include "core/records/Fiche.h"
#include "core/records/VerifieExistence.h"
#include "core/tables/ProchainCode.h"
#include "core/tables/Tables.h"
#include "lists/launcher/OuvreListe.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace {

// Runs the fields above the grid: an edited value is checked when its field is left, then taken by
// the work or refused. Entering a field keeps its text in texteFocus_; leaving it compares the two
// texts, sends a changed one to the check for its index, and moves the reference forward once it
// is accepted. Accepted changes other than the code's also date the work and note the reason in
// fields 5 and 6. While chargement_ is true, fieldChanged ignores the form's own writes.
// grilleFocus_ tells ownKey whether a key belongs to a field or to the grid.
constexpr int kF4 = 115;
const QString kControleSaisie = QStringLiteral("Contrôle de saisie");

QString statusText(int index)
{
    switch (index) {
    case 0: return QStringLiteral("F11 : Premier code libre");
    case 2: return QStringLiteral("F4 : Liste des famille - Shift F4 : Fiche");
    case 3: return QStringLiteral("F4 : Liste des fournisseurs/sous-traitants - Shift F4 : Fiche");
    case frmElemOuv::kChampTva: return QStringLiteral("F4 : Liste des taux de TVA - Barre Espacement : Taux suivant");
    default: return QString();
    }
}

} // namespace

// Shows the editor's rates and prices in fields 7 to 14. The whole set is rewritten after any
// accepted change, from a field or from the grid, so whatever the editor recomputed appears along
// with the value typed.
void frmElemOuv::affichePrix()
{
    // The rollback puts back the value chargement_ had before, so a caller that was already
    // loading is still loading afterwards.
    const QScopedValueRollback<bool> loading(chargement_, true);
    const works::WorkPrices& p = editor_->prix();
    Saisie[7]->setValeur(p.Fg[0]);
    Saisie[8]->setValeur(p.Fg[1]);
    Saisie[9]->setValeur(p.Fg[2]);
    Saisie[10]->setValeur(p.Ben);
    Saisie[kChampTva]->SetText(QString::number(editor_->codeTva()));
    Saisie[kChampPA]->setValeur(p.PA);
    Saisie[kChampPr]->setValeur(p.Pr);
    Saisie[kChampPv]->setValeur(p.Pv);
    afficheTaux();
}

void frmElemOuv::afficheTaux()
{
    const double taux = TauxTva(editor_->codeTva());
    // A zero rate leaves the label blank instead of showing "0,00"; a rate of 20 reads "20,00".
    Tva->setText(taux == 0 ? QString() : QLocale(QLocale::French).toString(taux, 'f', 2));
}

QString frmElemOuv::fieldStatusText(int index) const
{
    return statusText(index);
}

void frmElemOuv::fieldEntered(int index)
{
    grilleAFocus(false);
    // Coming back to the field already active keeps the earlier reference text. Taking it again
    // would make a text not yet accepted the reference, and champQuitte would then see no change
    // and skip its check.
    if (index != champActif_) {
        champActif_ = index;
        texteFocus_ = Saisie[size_t(index)]->Text();
    }
    AfficheEtat(fieldStatusText(index));
    // The rate's label gives way while the code is being edited; fieldLeft brings it back before
    // the check, so it returns even when the code is refused.
    if (index == kChampTva)
        Tva->hide();
    ActiveFiche(liste_, true);
}

void frmElemOuv::fieldChanged(int index)
{
    // A rate or price marks the work when its derived edit is accepted.
    if (chargement_ || !loaded_ || index >= 7)
        return;
    // The mark is set here and not taken back: typing "ABC" over "AB" marks the work, and
    // returning to "AB" leaves it marked.
    if (Saisie[size_t(index)]->Text() != texteFocus_)
        modifie_ = true;
}

void frmElemOuv::fieldLeft(int index)
{
    // Tva is null until the label is built, hence the second test.
    if (index == kChampTva && Tva)
        Tva->show();
    champQuitte(index);
}

// Filters the exit in order: one that needs no control, a malformed entry, an unchanged text, and
// last the check that belongs to the index.
void frmElemOuv::champQuitte(int index)
{
    if (!sortieAControler(Bouton[0]))
        return;
    ctl::StdSais* champ = Saisie[size_t(index)];
    // The last accepted text is put back before the error is shown, so the field matches its
    // reference again and the next exit passes without another check.
    if (ErreurSaisie()) {
        const QScopedValueRollback<bool> loading(chargement_, true);
        champ->SetText(texteFocus_);
        AfficheErreurSaisie(champ);
        return;
    }
    if (champ->Text() == texteFocus_)
        return;
    guard(" (SLF)", [&] {
        // Fields without a check of their own, such as 1 or 4, keep this true and go straight to
        // the dating.
        bool accepte = true;
        if (index >= 7 && index <= 14)
            accepte = prixQuitte(index);
        else if (index == 0)
            accepte = codeOuvrageQuitte();
        else if (index == 2)
            accepte = familleQuitte();
        else if (index == 3)
            accepte = sousTraitantQuitte();
        // A new work code is not a dated change, so field 0 leaves the date and reason as they
        // are.
        if (accepte && index != 0)
            dateMotif(index);
        // Read from the field again because the checks may rewrite it: the code is trimmed, the
        // family code cleaned, a price shown anew. After a refusal the old reference stays, so the
        // next exit runs the check again.
        if (accepte)
            texteFocus_ = champ->Text();
    });
}

// Hands the typed value to the editor, which decides whether it can be applied. An index that
// matches no branch, such as kChampPA, counts as refused.
bool frmElemOuv::prixQuitte(int index)
{
    ctl::StdSais* champ = Saisie[size_t(index)];
    bool accepte = false;
    if (index == kChampTva) {
        // toInt gives 0 for an empty or non-numeric text, so such an entry is submitted as code 0.
        accepte = editor_->changeCodeTva(champ->Text().toInt());
    } else if (index <= 10) {
        // Fields 7 to 10 become rates 0 to 3: field 9 gives 2, shown from Fg[2], and field 10
        // gives 3, shown from Ben.
        accepte = editor_->changeTaux(index - 7, champ->valeur());
    } else if (index == kChampPr) {
        accepte = editor_->changePrixRevient(champ->valeur());
    } else if (index == kChampPv) {
        accepte = editor_->changePrixVente(champ->valeur());
    }
    if (!accepte) {
        if (index != kChampTva && !editor_->modeD()) {
            // No value can pass under the company's mode: holding the focus
            // would trap the user, who must reach Esc or the preferences.
            const QScopedValueRollback<bool> loading(chargement_, true);
            champ->SetText(texteFocus_);
            return false;
        }
        // A VAT code comes here whatever the mode, the other fields when modeD() holds.
        refuse(index);
        return false;
    }
    affichePrix();
    modifie_ = true;
    return true;
}

// Checks the work's code in order: no parentheses, not an article's code, not another work's code
// when creating. The first rule broken gives the message. A disabled field cannot have been edited
// and passes at once.
bool frmElemOuv::codeOuvrageQuitte()
{
    if (!Saisie[0]->isEnabled())
        return true;
    const QString code = Saisie[0]->Text().trimmed();
    QString message;
    if (code.contains(QLatin1Char('(')) || code.contains(QLatin1Char(')'))) {
        message = QStringLiteral("!#Le code ouvrage ne peut contenir de parenthèses !");
    } else if (!code.isEmpty()) {
        // An empty code skips the lookups and passes; eventFilter then holds back clicks on the
        // grid until a code is entered.
        auto articles = openTableOnIndex(base_.get(), QStringLiteral("ElementArt"), QStringLiteral("Code"));
        // The article test applies in every mode. The duplicate test is left out when modifying,
        // since a saved work would find its own record under its code.
        if (ChercheCle(articles.get(), QStringLiteral("="), {code}))
            message = QStringLiteral("!#Ce code correspond à un article !@Vous ne pouvez pas l'utiliser pour un "
                                     "ouvrage.");
        else if (!modeModif_ && !codeLaissePropose(code) && ChercheCle(table_.get(), QStringLiteral("="), {code}))
            message = QStringLiteral("!#Ce code ouvrage existe déjà !@Vous ne pouvez pas l'utiliser à nouveau.");
    }
    const QScopedValueRollback<bool> loading(chargement_, true);
    if (!message.isEmpty()) {
        AfficheMessage(message, kControleSaisie);
        refuse(0);
        return false;
    }
    // The trimmed text is what the field and the editor both keep, so they agree on the code.
    Saisie[0]->SetText(code);
    editor_->setCode(code);
    return true;
}

bool frmElemOuv::familleQuitte()
{
    ctl::StdSais* champ = Saisie[2];
    {
        const QScopedValueRollback<bool> loading(chargement_, true);
        // Cleaned before the lookup, so the code searched is the one left in the field.
        champ->SetText(NettoieCode(champ->Text()));
    }
    // Without a family table there is nothing to check against, and the code is accepted as typed.
    if (!base_->TableDefs().Contains(records::kWorkFamilyTable.table()))
        return true;
    // This pointer owns the recordset while the context receives a raw pointer, so it must outlive
    // the call to VerifieExistence.
    auto familles = records::kWorkFamilyTable.open(base_.get());
    ContexteExistence c = records::existenceContext(
        records::kWorkFamilyTable, familles.get(),
        {.form = this, .codeField = champ, .label = Label[2], .code = champ->Text(), .previous = texteFocus_});
    if (VerifieExistence(c)) {
        // The text is read again because VerifieExistence was given the field itself and could
        // have replaced the code.
        afficheFamille(champ->Text());
        return true;
    }
    refuse(2);
    return false;
}

// Follows the same path as familleQuitte, except that the field's text is not cleaned: surrounding
// spaces are dropped from the code looked up, not from what is displayed.
bool frmElemOuv::sousTraitantQuitte()
{
    ctl::StdSais* champ = Saisie[3];
    if (!base_->TableDefs().Contains(records::kSupplierTable.table()))
        return true;
    auto fournisseurs = records::kSupplierTable.open(base_.get());
    ContexteExistence c = records::existenceContext(records::kSupplierTable, fournisseurs.get(),
                                                    {.form = this,
                                                     .codeField = champ,
                                                     .label = Label[3],
                                                     .code = champ->Text().trimmed(),
                                                     .previous = texteFocus_});
    if (VerifieExistence(c)) {
        afficheFournisseur(champ->Text().trimmed());
        return true;
    }
    refuse(3);
    return false;
}

// Plain F4 searches and Shift F4 opens the record. The family search returns its choice at once,
// so it is applied here; the subcontractor list answers later through otherList.
void frmElemOuv::rechercheChamp(int index, bool shift)
{
    guard(" (SR)", [&] {
        if (index == 2) {
            ActiveFiche(liste_, false);
            if (shift) {
                auto familles = records::kWorkFamilyTable.open(base_.get());
                ContexteExistence c = records::existenceContext(records::kWorkFamilyTable, familles.get(),
                                                                {.mode = kExistenceOpen,
                                                                 .form = this,
                                                                 .codeField = Saisie[2],
                                                                 .label = Label[2],
                                                                 .code = Saisie[2]->Text()});
                // The result is not used: opening the record is not a check of the field.
                VerifieExistence(c);
                return;
            }
            const QString code = ChoisitFamille(this, QStringLiteral("FAMOUV"));
            // An empty answer means no family was chosen, and the field keeps its code.
            if (!code.isEmpty()) {
                Saisie[2]->SetText(code);
                afficheFamille(code);
                // With the chosen code as reference, champQuitte sees no change when the field is
                // left. The dating it would have done is therefore done here.
                texteFocus_ = code;
                dateMotif(2);
            }
        } else if (index == 3) {
            if (shift) {
                auto fournisseurs = records::kSupplierTable.open(base_.get());
                ContexteExistence c = records::existenceContext(records::kSupplierTable, fournisseurs.get(),
                                                                {.mode = kExistenceOpen,
                                                                 .form = this,
                                                                 .codeField = Saisie[3],
                                                                 .label = Label[3],
                                                                 .code = Saisie[3]->Text().trimmed()});
                VerifieExistence(c);
                return;
            }
            lists::ListOptions options;
            options.titre = QStringLiteral("Recherche");
            lists::OuvreListe(this, QStringLiteral("FOURNI"), this, QStringLiteral("Recherche"), options);
        }
    });
}

// Writes today's date in field 5 and the reason in field 6. Indexes from 0 name a field, whose
// caption becomes the reason unless a fixed text is given; -2 stands for the technical label and
// -1 for the ordinary one.
void frmElemOuv::dateMotif(int index)
{
    QString motif;
    if (index == 3)
        motif = QStringLiteral("Sous-traitant");
    else if (index == 7)
        motif = QStringLiteral("F.G. Fourniture");
    else if (index >= 0 && index < 15)
        motif = findChild<QLabel*>(QStringLiteral("Texte%1").arg(index))->text();
    else
        motif = index == -2 ? QStringLiteral("Libellé Technique") : QStringLiteral("Libellé");
    // Captions carry a colon and a shortcut mark that do not belong in the reason: "&Date :"
    // becomes "Date" once trimmed.
    motif.remove(QLatin1Char(':')).remove(QLatin1Char('&'));
    // Fields 5 and 6 are below 7, so without this fieldChanged would compare them with
    // texteFocus_, which holds another field's text.
    const QScopedValueRollback<bool> loading(chargement_, true);
    Saisie[5]->SetText(QDate::currentDate().toString(QStringLiteral("dd/MM/yy")));
    Saisie[6]->SetText(motif.trimmed().left(20));
    // Set directly, since the two writes above go unnoticed by fieldChanged.
    modifie_ = true;
}

void frmElemOuv::libelleQuitte()
{
    if (libelles_.prendSaisie())
        dateMotif(libelles_.techniqueAffiche() ? -2 : -1);
}

void frmElemOuv::BasculeLibelle()
{
    // The label may still have the focus, with no FocusOut having collected its text. It is taken
    // before the switch, while techniqueAffiche still tells which label was typed.
    if (Libelle->hasFocus())
        libelleQuitte();
    libelles_.bascule(Bouton[7]);
}

// Returns true for a key dealt with here. champActif_ keeps its field when the grid takes the
// focus, so grilleFocus_ has to be tested as well; page keys in the grid are claimed without any
// action, before the Page Down test that moves from a field to the grid.
bool frmElemOuv::ownKey(int key, int shift, QKeyEvent* e)
{
    // Shift is 1 and Alt is 4 in this mask, so clearing bit 1 must leave 0: F4 and Shift F4 pass,
    // while Alt F4 gives 4 and is left to others.
    if (key == kF4 && champActif_ >= 0 && !grilleFocus_ && (shift & ~1) == 0)
        rechercheChamp(champActif_, shift == 1);
    else if (e->key() == Qt::Key_A && shift == 4)
        DonneFocus(Saisie[3]);
    else if (e->key() == Qt::Key_X && shift == 4)
        DonneFocus(Saisie[kChampTva]);
    else if ((e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown) && grilleFocus_)
        return true;
    else if (e->key() == Qt::Key_PageDown && champActif_ >= 0 && shift == 0)
        grid_.SetFocus();
    else
        return false;
    return true;
}

// Returning true stops an event before it reaches the watched widget. Focus events are noted and
// passed on, and grid keys go through Bouton_Click so that keyboard and mouse share one path.
bool frmElemOuv::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == SaisScroll) {
        if (e->type() == QEvent::FocusIn)
            grilleAFocus(true);
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            const bool ctrl = k->modifiers() & Qt::ControlModifier;
            // F4 searches from the Code column; in another column the key goes on to the base
            // filter.
            if (k->key() == Qt::Key_F4 && grid_.Curcol() == QLatin1String("Code")) {
                rechercheComposante(k->modifiers() & Qt::ShiftModifier);
                return true;
            }
            if (k->key() == Qt::Key_F10 || (ctrl && k->key() == Qt::Key_Delete)) {
                Bouton_Click(5);
                return true;
            }
            if (k->key() == Qt::Key_F9 || (ctrl && k->key() == Qt::Key_Insert)) {
                Bouton_Click(4);
                return true;
            }
            if (k->key() == Qt::Key_F6 || k->key() == Qt::Key_F7) {
                Bouton_Click(k->key() == Qt::Key_F6 ? 2 : 3);
                return true;
            }
            // Esc typed as a character would reach the cell.
            if (k->key() == Qt::Key_Escape) {
                Bouton_Click(0);
                return true;
            }
        }
    }
    // On the scroll bar the grid no longer counts as focused, and of buttons 2 to 5 button 2 alone
    // stays enabled.
    if (watched == BarreScroll && e->type() == QEvent::FocusIn) {
        grilleFocus_ = false;
        for (int i = 2; i <= 5; ++i)
            Bouton[size_t(i)]->setEnabled(i == 2);
    }
    // Until the work has a code, a press on the grid sends the user to field 0, and mouse moves
    // are swallowed too.
    if (watched == PicScroll && loaded_ && Saisie[0]->Text().trimmed().isEmpty()) {
        if (e->type() == QEvent::MouseButtonPress) {
            AfficheMessage(QStringLiteral("!#Vous devez saisir un code !"), QStringLiteral("Attention"));
            DonneFocus(Saisie[0]);
            return true;
        }
        if (e->type() == QEvent::MouseMove)
            return true;
    }
    if (watched == Libelle) {
        if (e->type() == QEvent::FocusIn)
            grilleAFocus(false);
        // Closing the form also takes the focus away; the two flags keep that from being handled
        // as the user leaving the label.
        if (e->type() == QEvent::FocusOut && loaded_ && !unloading_)
            guard(" (SLF)", [this] { libelleQuitte(); });
    }
    return RecordFormFrame::eventFilter(watched, e);
}

void frmElemOuv::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The layout places the grid's surface; the grid follows its size.
    if (layout())
        layout()->activate();
    // A resize can come before InitialiseGrille has set the grid up, and a minimized window gives
    // no size worth fitting to.
    if (!loaded_ || isMinimized() || !grid_.finParamDone())
        return;
    guard(" (RS)", [&] {
        grid_.InitFnctTaille();
        grid_.Refresh();
    });
}
