/*
 * Runs a third party's record form from display to save. TraiteFiche fills the fields from the
 * table or empties them; champQuitte then checks each exit through quitteChamp, and saveRecord
 * makes the last checks and writes. Three members tie these together: chargement_ marks values set
 * by code, texteFocus_ is the text an exit is compared with, and modifie_ tells whether an
 * existing record needs writing. A new record's code may be left as proposed or typed, and each
 * case is saved its own way, because other workstations create records meanwhile.
 */
#include "parties/recordwindow/FicheTiers.h"

#include "company/fields/DecimalFields.h"
#include "company/services/CompanyServices.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FieldRows.h"
#include "core/forms/FormOpening.h"
#include "core/forms/RecordBar.h"
#include "core/forms/Tooltips.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/WindowHooks.h"
#include "core/positions/PositionFiche.h"
#include "core/records/BoutonsFiche.h"
#include "core/records/ChampsFiche.h"
#include "core/records/Fiche.h"
#include "core/records/FicheListe.h"
#include "core/records/ExistenceTables.h"
#include "core/records/VerifieExistence.h"
#include "company/services/AccountingLink.h"
#include "core/tables/ProchainCode.h"
#include "core/tables/ProposedCode.h"
#include "core/tables/RecordAsAsked.h"
#include "core/tables/Tables.h"
#include "core/tables/TypedCode.h"
#include "lists/print/ImprimeListeFiche.h"
#include "lists/window/ConfirmeSuppression.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/entry/EntryCheck.h"
#include "platform/runtime/RuntimeError.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScopedValueRollback>

#include <cmath>

namespace {

constexpr int kF4 = 115;

// The frame's part of a third party's definition.
lists::RecordFormDefinition cadre(const DefinitionFicheTiers& d)
{
    // Copies just the frame's part of the definition, then sets the entries that a third party
    // words differently or fixes for the whole kind.
    lists::RecordFormDefinition c = d;
    c.titreErreurs = d.titreMessages;
    c.suppressionParListe = true;
    c.optionImpression = d.aideImpression;
    return c;
}

} // namespace

// The base is built before tiers_, so cadre() reads the definition while it is still whole; the
// move comes after.
FicheTiers::FicheTiers(DefinitionFicheTiers definition, int champs, QWidget* parent)
    : RecordFormFrame(cadre(definition), champs, parent), tiers_(std::move(definition))
{
    setWindowTitle(tiers_.titre);
}

FicheTiers::~FicheTiers()
{
    // Called at this level because, once the base destructor runs, virtual calls no longer reach
    // overrides such as closeTables.
    detruit();
}

ctl::StdSais* FicheTiers::creeChamp(int index, const QString& format, int type)
{
    ctl::StdSais* field = RecordFormFrame::creeChamp(index, QStringLiteral("Saisie%1").arg(index), type, format);
    if (index == tiers_.dernierChamp)
        valideParEntree(field);
    return field;
}

QLabel* FicheTiers::libelle(int index, const char* texte)
{
    return forms::fieldCaption(this, QString::fromUtf8(texte), index, Saisie[index]);
}

void FicheTiers::fieldLeft(int index)
{
    // An exit counts once the form is loaded, not closing, and not being filled by code.
    if (!unloading_ && loaded_ && !chargement_)
        guard(" (SLF)", [&] { champQuitte(index); });
}

void FicheTiers::fieldSearchRequested(int index)
{
    guard(" (SR)", [&] {
        ActiveFiche(liste_, false);
        recherche(index, false);
    });
}

void FicheTiers::ajouteBoutons(QBoxLayout* layout)
{
    auto* bar = new QHBoxLayout;
    ajouteBarreFiche(bar);
    bar->addStretch();
    const char* const captions[] = {"&Quitter;Ech", "&Valider;F2", "&Supplément;F3"};
    // Placed from 2 down to 0, so Quitter comes last in the row while each button keeps the index
    // Bouton_Click switches on.
    for (int i : {2, 1, 0}) {
        Bouton[size_t(i)] = ctl::boutonIndexe(QString::fromUtf8(captions[i]), i, this, [this](int n) { Bouton_Click(n); });
        bar->addWidget(Bouton[size_t(i)]);
        forms::showTooltipOnHover(Bouton[size_t(i)]);
    }
    layout->addLayout(bar);
}

bool FicheTiers::openTables(const std::shared_ptr<dao::Database>&)
{
    AppliqueFormatsDecimales(this);
    // Nothing is created for the supplement when the tables fail to load.
    if (!chargeTables())
        return false;
    creeSupplement(Bouton[2]);
    return true;
}

void FicheTiers::closeTables()
{
    // Undoes openTables in reverse: the supplement goes before the tables.
    libereSupplement();
    libereTables();
}

void FicheTiers::formOpened(bool ouverte, bool depuisListe)
{
    // A form asked for by a list but not opened has nothing to show, so it closes at once.
    if (depuisListe && !ouverte) {
        unload();
        return;
    }
    // Opened again after Escape the form kept no focus of its own: what is
    // typed as it comes up goes to the field its record starts in.
    if (ouverte)
        DonneFocus(Saisie[Saisie[firstField_]->isEnabled() ? firstField_ : tiers_.champNom]);
    noteFocus();
}

void FicheTiers::followLine(lists::frmZUVListe* F)
{
    // A line without a code keeps the present record on screen.
    if (currentCode(F).isEmpty())
        return;
    RecordFormFrame::followLine(F);
}

void FicheTiers::deleteChosen(lists::frmZUVListe* F)
{
    handleErrors(titreMessages() + QStringLiteral(" (BC)"), [&] {
        if (confirmeSuppression(F))
            F->RegénèreRcs();
    });
}

// Display -----------------------------------------------------------------

void FicheTiers::TraiteFiche(Operation op, const QString& code)
{
    // Clears what the previous record left behind. A code seen free or an account already checked
    // for that record would otherwise count for this one.
    champActif_ = -1;
    modifie_ = false;
    compteVerifie_ = false;
    codesVusLibres_.clear();
    // A null text, unlike an empty one, tells accountFollowsCode that no account has been proposed
    // yet.
    accountCode_ = QString();
    firstField_ = op == Copie ? 0 : tiers_.champNom;
    ActivePrecSuiv(this, modeModif_ && liste_);
    Saisie[0]->setEnabled(false);
    if (!modeModif_ && op != Copie) {
        afficheVide(code);
        return;
    }
    QString propose;
    codePropose_.clear();
    if (op == Copie) {
        propose = ProchainCode(table_.get(), QStringLiteral("Code"), definition_.largeurCode).toString();
        // Puts the table back on its code index after ProchainCode, ready for the search by code
        // below.
        table_->SetIndex(QStringLiteral("Code"));
        vuLibre(propose);
    }
    if (!ChercheCle(table_.get(), QStringLiteral("="), {cle(code)})) {
        // Deleted meanwhile by another workstation: an empty record instead.
        modeModif_ = false;
        if (!copie_)
            setMode(kCreer);
        afficheVide(op == Copie ? propose : code);
        return;
    }
    {
        // While the fields are filled, their change and exit signals must not pass for the user's
        // edits.
        const QScopedValueRollback<bool> loading(chargement_, true);
        afficheFiche(table_.get());
        if (op == Copie) {
            // A copy takes every field from the source first, then its code is replaced by the
            // proposal and the field opened, so the source's own code does not stay.
            Saisie[0]->setEnabled(true);
            Saisie[0]->SetText(propose);
            proposeAccount(propose);
            codePropose_ = propose;
        } else {
            Saisie[0]->SetText(code);
        }
        if (supplement_) {
            supplement_->setTitre(tiers_.supplement + QStringLiteral(" [") + code.trimmed() + QStringLiteral(" - ")
                                  + Saisie[tiers_.champNom]->Text().trimmed() + QLatin1Char(']'));
            AfficheChampsFiche(table_.get(), supplement_->RubSup, dernierSupplement_);
        }
        OuvreMemo(5, this, Note, note_);
    }
    // A copy starts in its code. Otherwise the focus stays where the user was, unless it lies
    // outside the form or in the code field, which is disabled here.
    if (op == Copie)
        DonneFocus(Saisie[0]);
    else if (!isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == Saisie[0])
        DonneFocus(Saisie[tiers_.champNom]);
    noteFocus();
    // Cleared last, once filling the fields and moving the focus are over.
    modifie_ = false;
}

void FicheTiers::noteFocus()
{
    // A field focused while the form was hidden, or given a new record while
    // it keeps the focus, is entered now: its exit compares with this value.
    const int index = Saisie.indexOf(qobject_cast<ctl::StdSais*>(focusWidget()));
    if (index >= 0)
        fieldEntered(index);
}

void FicheTiers::afficheVide(const QString& code)
{
    {
        const QScopedValueRollback<bool> loading(chargement_, true);
        for (ctl::StdSais* s : std::as_const(Saisie))
            s->SetText(QString());
        if (supplement_ && dernierSupplement_ >= 0)
            supplement_->ReInitForm(dernierSupplement_);
        note_.clear();
        OuvreMemo(5, this, Note, note_);
        if (supplement_)
            supplement_->setTitre(tiers_.supplement + kCreer);
        videFiche();
        QString propose = code;
        codePropose_.clear();
        // An empty code asks for a proposal and opens the field. A given code is shown as it is,
        // with the field left disabled and the focus starting on the name.
        if (propose.isEmpty()) {
            propose = ProchainCode(table_.get(), QStringLiteral("Code"), definition_.largeurCode).toString();
            table_->SetIndex(QStringLiteral("Code"));
            Saisie[0]->setEnabled(true);
            // Remembered so that saveRecord can tell a proposal left alone from a code the user
            // typed.
            codePropose_ = propose;
        }
        vuLibre(propose);
        Saisie[0]->SetText(propose);
        proposeAccount(propose);
    }
    // Kept even while the form is hidden: formOpened uses it to place the focus later.
    firstField_ = code.isEmpty() ? 0 : tiers_.champNom;
    if (isVisible())
        DonneFocus(Saisie[firstField_]);
    noteFocus();
    modifie_ = false;
}

// Save --------------------------------------------------------------------

bool FicheTiers::codeRenseigne() const
{
    return !Saisie[0]->Text().trimmed().isEmpty();
}

bool FicheTiers::verifieObligatoires()
{
    const struct {
        int index;
        const QString& texte;
    } obligatoires[] = {{0, tiers_.messageCode}, {tiers_.champNom, tiers_.messageNom}};
    // The code is tested through codeRenseigne, the name by its trimmed text.
    for (const auto& o : obligatoires)
        if (o.index == 0 ? !codeRenseigne() : Saisie[o.index]->Text().trimmed().isEmpty()) {
            AfficheMessage(o.texte, titreMessages());
            // A disabled field cannot take the focus, as with the code of an existing record.
            if (Saisie[o.index]->isEnabled())
                DonneFocus(Saisie[o.index]);
            return false;
        }
    // A figure pasted or given without leaving its field is held to the
    // field's bounds before anything is written.
    for (ctl::StdSais* champ : std::as_const(Saisie)) {
        if (!champ->isEnabled() || champ->TypeChamp() != entry::TypeNumber)
            continue;
        const entry::EntryCheck c = entry::checkEntry(champ->entryFormat(), champ->Text());
        // An infinite or undefined number is refused even when the entry check lets it pass.
        if (!c.ok || !std::isfinite(c.number)) {
            AfficheErreurSaisie(champ, ValideSaisie(champ));
            return false;
        }
    }
    return verifieFiche();
}

bool FicheTiers::saveRecord(bool depuisValider)
{
    // A field still being typed in is left first, its rules applied.
    if (champActif_ >= 0 && Saisie[champActif_]->hasFocus()) {
        Saisie[champActif_]->validateEntry();
        if (!champQuitte(champActif_))
            return false;
        // Records the accepted text, so leaving this field later does not check the same value
        // again.
        texteFocus_ = Saisie[champActif_]->Text();
    }
    // Comes before the test of modifie_, which it may set.
    accountFollowsCode();
    // An untouched existing record is not written, yet afterSave still runs so that the form goes
    // on as after a save.
    if (modeModif_ && !modifie_) {
        afterSave(depuisValider);
        return true;
    }
    // Fields left or changed while the save asks and writes are not edits.
    const QScopedValueRollback<bool> loading(chargement_, true);
    if (!verifieObligatoires())
        return false;
    QString code = Saisie[0]->Text().trimmed();
    // A proposed code may have been taken by another workstation since: the
    // record takes the next free one, never that workstation's record.
    const bool codeLibre = codeLaissePropose(code);
    bool remplace = false;
    // A code left as proposed is not sought here: saveUnderProposedCode settles it on writing. In
    // modify mode, a record that is no longer found is added again below.
    bool trouve = !codeLibre && ChercheCle(table_.get(), QStringLiteral("="), {cle(code)});
    // Creating under a code that exists: refused if the code was seen free earlier, since someone
    // has just taken it, otherwise the user is asked whether to replace.
    if (trouve && !modeModif_) {
        if (!codeToujoursLibre(code) || !remplacementAccepte(code, trouve))
            return false;
        remplace = true;
    }
    // Asked before Edit or AddNew, so a refused account leaves no half-begun write on the table.
    if (!avantEcriture())
        return false;
    if (trouve)
        table_->Edit();
    else
        table_->AddNew();
    ecritFiche(table_.get());
    if (supplement_)
        EcritChampsFiche(table_.get(), supplement_->RubSup, dernierSupplement_);
    if (codeLibre) {
        // The callback runs when another code is tried: prendCode then updates the form and
        // rewrites the pending record to match.
        const QVariant pris = saveUnderProposedCode(table_.get(), QStringLiteral("Code"), definition_.largeurCode,
                                                    codePropose_, true, {},
                                                    [this](const QVariant& c) { prendCode(c.toString()); });
        table_->SetIndex(QStringLiteral("Code"));
        if (EstVide(pris)) {
            // Refused after a later code was tried: the form shows its
            // proposal again, so that saving again still counts as left
            // proposed and never asks to replace another's record.
            prendCode(codePropose_);
            return false;
        }
        // From here on the code really saved counts, not the one first proposed.
        code = pris.toString();
        SignaleCodeAttribue(codePropose_, code, titreMessages());
        codePropose_.clear();
    } else if (!trouve && !modeModif_) {
        const TypedCodeSave saved = saveUnderTypedCode(table_.get(), QStringLiteral("Code"));
        if (saved == TypedCodeSave::Taken) {
            // Free when sought a moment ago: another workstation saved it since.
            vuLibre(code);
            // Noted as seen free first, so a second try with this code is refused instead of
            // offering to replace the other record.
            signaleCodePris();
        }
        if (saved != TypedCodeSave::Saved)
            return false;
    } else if (EnregistreModif(table_.get()) != 0) {
        return false;
    }
    // The last code used moves on for new records, not for edits or replacements.
    if (!modeModif_ && !remplace)
        EcritDernierCode(definition_.table, code);
    relitListeApresEnregistrement();
    afterSave(depuisValider);
    return true;
}

void FicheTiers::Bouton_Click(int Index)
{
    if (!loaded_ || !isActiveWindow())
        return;
    guard(" (BC)", [&] {
        switch (Index) {
        case 0:
            unload();
            break;
        case 1:
            // F2 puts the focus on the button too: only a click there closes.
            saveRecord(!parClavier_ && QApplication::focusWidget() == Bouton[1]);
            break;
        case 2:
            if (supplement_)
                supplement_->Ouvre();
            break;
        default:
            break;
        }
    });
}

void FicheTiers::afterNext(int actif, int index)
{
    // Gives the focus back to the field in use before the move. Failing that, it leaves the arrow
    // button just clicked.
    if (actif >= 0 && Saisie[actif]->isVisible() && Saisie[actif]->isEnabled())
        DonneFocus(Saisie[actif]);
    else if (QApplication::focusWidget() == PrecSuiv[size_t(index)])
        focusNextChild();
}

// Fields ------------------------------------------------------------------

bool FicheTiers::toujoursVerifie(int index) const
{
    // Makes champQuitte check the account even when its text did not change, until one check has
    // passed for this record.
    return index == tiers_.champCompte && !compteVerifie_ && VerifieLogicielCompta();
}

bool FicheTiers::verifieCompte()
{
    const QString compte = Saisie[tiers_.champCompte]->Text().trimmed();
    const QString nom = Saisie[tiers_.champNom]->Text().left(30);
    // Passes at once without linked accounting or with an empty account; the name goes along, cut
    // to 30 characters.
    return !VerifieLogicielCompta() || compte.isEmpty()
           || ControleCompteCompta(Saisie[tiers_.champCompte], compte, nom);
}

bool FicheTiers::quitteCompte()
{
    QWidget* vers = QApplication::focusWidget();
    // Leaving for Valider or the previous and next buttons puts the check off: avantEcriture makes
    // it on saving, so the user is not asked twice.
    if (vers == Bouton[1] || vers == PrecSuiv[0] || vers == PrecSuiv[1])
        return true;
    if (!verifieCompte()) {
        refuse(tiers_.champCompte);
        return false;
    }
    compteVerifie_ = true;
    return true;
}

bool FicheTiers::avantEcriture()
{
    // Covers the exits quitteCompte let through, and an account that was not left at all.
    if (tiers_.champCompte < 0 || !VerifieLogicielCompta() || compteVerifie_)
        return true;
    if (!verifieCompte()) {
        DonneFocus(Saisie[tiers_.champCompte]);
        return false;
    }
    compteVerifie_ = true;
    return true;
}

bool FicheTiers::verifieModeReglement(int champ, QLabel* libelle, int mode, const QVariant& valeur)
{
    // An invalid value means checking what the field holds, a null one that nothing was chosen,
    // and any other replaces the field's text first.
    if (valeur.isValid()) {
        if (valeur.isNull())
            return false;
        Saisie[champ]->SetText(valeur.toString());
        modifie_ = true;
    }
    ContexteExistence c = records::existenceContext(records::kPaymentTermsTable, nullptr,
                                                    {.mode = static_cast<qint16>(mode),
                                                     .form = this,
                                                     .codeField = Saisie[champ],
                                                     .label = libelle,
                                                     .code = Saisie[champ]->Text().trimmed(),
                                                     .previous = texteFocus_});
    const bool ok = LitCodeLie(c);
    // In message mode a refused code keeps the focus in its field.
    if (!ok && mode == kExistenceMessage) {
        Saisie[champ]->GardeFocus();
        Saisie[champ]->setFocus();
    }
    return ok;
}

void FicheTiers::fieldEntered(int index)
{
    RecordFormFrame::fieldEntered(index);
    if (index <= tiers_.champNom)
        setProperty("HelpContext", tiers_.aideChamps);
    ActiveFiche(liste_, true);
}

void FicheTiers::fieldChanged(int)
{
    // Typed, not yet left: a save from the keyboard must still see it.
    if (!chargement_ && loaded_ && isActiveWindow())
        modifie_ = true;
}

bool FicheTiers::champQuitte(int index)
{
    if (!loaded_ || chargement_ || !isActiveWindow())
        return true;
    QWidget* vers = QApplication::focusWidget();
    // Leaving for Quitter is not checked, so a wrong entry cannot hold the user in the form.
    if (vers == Bouton[0])
        return true;
    ctl::StdSais* champ = Saisie[index];
    if (ErreurSaisie()) {
        AfficheErreurSaisie(champ);
        return false;
    }
    // Unchanged text needs no second check, apart from an account not yet verified.
    if (champ->Text() == texteFocus_ && !toujoursVerifie(index))
        return true;
    if (!quitteChamp(index))
        return false;
    if (index == 0 && !modeModif_) {
        const QString code = champ->Text().trimmed();
        // Remembers a code that is free now: if it exists when saving, another workstation took it
        // in between.
        if (!ChercheCle(table_.get(), QStringLiteral("="), {cle(code)}))
            vuLibre(code);
    }
    // Compared after quitteChamp, which may itself have changed the text, for example by trimming
    // the code.
    if (champ->Text() != texteFocus_)
        modifie_ = true;
    texteFocus_ = champ->Text();
    return true;
}

void FicheTiers::vuLibre(const QString& code)
{
    if (!modeModif_ && !code.trimmed().isEmpty())
        codesVusLibres_.insert(code.trimmed());
}

bool FicheTiers::codeToujoursLibre(const QString& code)
{
    if (!codesVusLibres_.contains(code))
        return true;
    signaleCodePris();
    return false;
}

void FicheTiers::signaleCodePris()
{
    AfficheMessage(QStringLiteral("!#Ce code vient d'être attribué à une autre fiche@sur un autre poste."
                                  "@Veuillez en choisir un autre."),
                   tiers_.titreRemplace.isEmpty() ? windowTitle() : tiers_.titreRemplace);
    Saisie[0]->setEnabled(true);
    DonneFocus(Saisie[0]);
}

bool FicheTiers::remplacementAccepte(const QString& code, bool& trouve)
{
    // The record's values are read before the question, since another workstation may change it
    // while the user thinks.
    const QVector<QVariant> lue = table_->Values();
    const QString titre = tiers_.titreRemplace.isEmpty() ? windowTitle() : tiers_.titreRemplace;
    const bool accepte = AfficheMessage(tiers_.questionRemplace, titre, tiers_.boutonsRemplace) == 1;
    // Seeks again after the answer, both to place the table on the record for Edit and to compare
    // its present values. A record deleted meanwhile gives an empty set.
    trouve = accepte && ChercheCle(table_.get(), QStringLiteral("="), {cle(code)});
    if (accepte && RemplacementToujoursValable(lue, trouve ? table_->Values() : QVector<QVariant>()))
        return true;
    Saisie[0]->setEnabled(true);
    DonneFocus(Saisie[0]);
    return false;
}

void FicheTiers::proposeAccount(const QString& code)
{
    proposeCode(code);
    if (tiers_.champCompte < 0)
        return;
    accountCode_ = code.trimmed();
    // Keeps the account as the field shows it, so that a later difference means the user changed
    // it.
    proposedAccount_ = Saisie[tiers_.champCompte]->Text();
}

// However the code was typed (its field never left, keys typed as the form
// came up), an account still as proposed is the code's own when saved.
void FicheTiers::accountFollowsCode()
{
    if (tiers_.champCompte < 0 || accountCode_.isNull())
        return;
    const QString code = Saisie[0]->Text().trimmed();
    // Nothing to do when the code is the same; an account the user changed stays theirs.
    if (code == accountCode_ || Saisie[tiers_.champCompte]->Text() != proposedAccount_)
        return;
    proposeAccount(code);
    modifie_ = true;
}

void FicheTiers::prendCode(const QString& code)
{
    // When the code is the one already shown, the form and the record agree.
    if (code == Saisie[0]->Text().trimmed())
        return;
    if (tiers_.champCompte >= 0) {
        // The account follows the new code only when it was the proposal's.
        ctl::StdSais* compte = Saisie[tiers_.champCompte];
        const QString saisi = compte->Text();
        // Proposes the first code's account again and compares it with what the field held. If
        // they match, the account was the proposal and follows the new code; if not, the user's
        // own text is put back.
        proposeCode(codePropose_);
        if (compte->Text() == saisi)
            proposeCode(code);
        else
            compte->SetText(saisi);
    }
    Saisie[0]->SetText(code);
    // The pending record was filled with the former code, so its fields are written again.
    ecritFiche(table_.get());
}

bool FicheTiers::proposeFirstFreeCode()
{
    if (!RecordFormFrame::proposeFirstFreeCode())
        return false;
    vuLibre(Saisie[0]->Text());
    // Selected whole, so that typing replaces the proposal.
    Saisie[0]->selectAll();
    return true;
}

bool FicheTiers::ownKey(int key, int shift, QKeyEvent*)
{
    if (!loaded_ || toucheFiche(key, shift))
        return true;
    // Takes F4 alone or with Shift (bit 1); any other modifier leaves the key to others.
    if (key != kF4 || champActif_ < 0 || (shift & ~1) != 0 || !Saisie[champActif_]->hasFocus())
        return false;
    if (Saisie[champActif_]->entryFormat().search) {
        ActiveFiche(liste_, false);
        recherche(champActif_, shift == 1);
    }
    // F4 counts as handled even in a field that has no search.
    return true;
}
