/*
 * Runs one dialog in two roles, told apart by `editeur_`: the record form of the standard letters,
 * and an editor for the letter text of a document. As a record form, `TraiteFiche` fills the
 * fields and `saveRecord` hands them to `letters::Enregistre`, then brings the list up to date. As
 * an editor, `FromDevFac` loads the form and `ouvreEditeur` hides the code and note; validating
 * passes the text to a callback and writes no standard letter. Both share `modifie_`, which
 * records edits, and `chargement_`, which must be set while code fills the fields so that this
 * does not count as typing.
 */
#include "parties/letterwindow/frmLettreType.h"

#include "core/errors/HandleErrors.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FieldRows.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/WindowHooks.h"
#include "core/records/Fiche.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/runtime/Strings.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

const QString kListe = QStringLiteral("LETTYP");
// A second list type, used just to pick a text. Its answer is handled in `ownListAnswered`, while
// `kListe` is the list the record form belongs to.
const QString kChoix = QStringLiteral("LETDF");

lists::RecordFormDefinition definition()
{
    lists::RecordFormDefinition d;
    d.titre = QStringLiteral("Lettre-type");
    d.etiquetteChargement = QStringLiteral("Lettre type");
    d.table = QStringLiteral("LettreType");
    d.typeListe = kListe;
    d.element = QStringLiteral("lettre");
    d.feminin = true;
    d.suppressionParListe = true;
    d.note = QStringLiteral("Lettre");
    d.droitSaisie = 13;
    d.droitSuppression = 14;
    // The same width is used by `LettresType` when it looks for a free code, so the proposed codes
    // and the form agree.
    d.largeurCode = letters::LettresType::kCodeWidth;
    d.positionMemorisee = false;
    d.curseurAttente = false;
    return d;
}

} // namespace

frmLettreType::frmLettreType(QWidget* parent) : RecordFormFrame(definition(), 1, parent)
{
    setObjectName(QStringLiteral("frmLettreType"));
    setWindowTitle(QStringLiteral("Lettres-Type"));
    build();
}

frmLettreType::~frmLettreType()
{
    // `afterUnload` calls `deleteLater` while this flag is set. Clearing it first keeps an unload
    // during destruction from scheduling another deletion.
    editeur_ = false;
    detruit();
}

void frmLettreType::build()
{
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    ctl::StdSais* code = creeChamp(0, QStringLiteral("Saisie"), entry::TypeText, QString(), QStringLiteral("A8 Car=M"));
    code->setMaximumWidth(code->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 10);
    Texte = forms::fieldCaption(this, QStringLiteral("&Code:"), 0, code);
    forms::addFieldRow(grid, 0, Texte, {code});
    layout->addLayout(grid);

    Libelle = new QPlainTextEdit(this);
    Libelle->setObjectName(QStringLiteral("Libelle"));
    Libelle->setTabChangesFocus(true);
    Libelle->setMinimumSize(Libelle->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 70,
                            Libelle->fontMetrics().lineSpacing() * 14);
    layout->addWidget(Libelle, 1);

    auto* bar = new QHBoxLayout;
    addNote(bar);
    bar->addStretch();
    const char* const captions[] = {"&Quitter;Ech", "&Valider;F2", "&Lettres-type;F4"};
    // The loop order is the order on screen, left to right. The index stays the one `Bouton_Click`
    // tests: 0 quits, 1 validates, 2 opens the letters list.
    for (int i : {2, 1, 0}) {
        Bouton[size_t(i)] = ctl::boutonIndexe(QString::fromUtf8(captions[i]), i, this, [this](int n) { Bouton_Click(n); });
        bar->addWidget(Bouton[size_t(i)]);
    }
    layout->addLayout(bar);

    // `textChanged` is also emitted by `setPlainText` and `clear`, so `fieldChanged` has to check
    // `chargement_`.
    connect(Libelle, &QPlainTextEdit::textChanged, this, [this] { fieldChanged(0); });
    Libelle->installEventFilter(this);
}

void frmLettreType::OuvreListe(QWidget* parent, const QString& mode)
{
    openFor(parent, kListe, new frmLettreType, mode, QStringLiteral("frmLettreType"));
}

bool frmLettreType::openTables(const std::shared_ptr<dao::Database>& db)
{
    lettres_ = std::make_unique<letters::LettresType>(*db);
    return true;
}

void frmLettreType::closeTables()
{
    // Destroying the object closes its recordset; `lettres_` must not be used again until
    // `openTables` has run.
    lettres_.reset();
}

void frmLettreType::afterUnload()
{
    dernierChamp_ = nullptr;
    // The editor is created for one document and frees itself. Deletion is deferred because the
    // unload can be started from one of the form's own button handlers.
    if (editeur_)
        deleteLater();
}

// The editor of a document's letter ------------------------------------------

frmLettreType* frmLettreType::FromDevFac(QWidget* F, const QString& Titre, const QString& Lettre, bool IsDisabled,
                                         GetLettre getLettre)
{
    auto* editeur = new frmLettreType;
    // The role is set before `charge`, so that the loading and any unload already see an editor.
    editeur->editeur_ = true;
    // A document's letter is the document's: no right over the standard letters.
    editeur->definition_.droitSaisie = 0;
    if (!editeur->charge())
        return nullptr;
    editeur->ouvreEditeur(F, Titre, Lettre, IsDisabled, std::move(getLettre));
    // A failed opening unloads the form inside `ouvreEditeur`, so `loaded_` is read afterwards and
    // the caller gets null instead of a form that is going away.
    return editeur->loaded_ ? editeur : nullptr;
}

void frmLettreType::ouvreEditeur(QWidget* document, const QString& titre, const QString& lettre, bool lectureSeule,
                                 GetLettre getLettre)
{
    const bool ouvert = handleErrors(QStringLiteral("Lettre type (FL)"), [&] {
        windowhooks::busyPointer(true);
        document_ = document;
        getLettre_ = std::move(getLettre);
        setWindowTitle(titre);
        {
            // Putting the document's text in the box must not mark it as modified. The previous
            // value comes back at the end of this block, before the user can type.
            const QScopedValueRollback<bool> loading(chargement_, true);
            // The text box takes the room of the code row it hides.
            Texte->hide();
            Saisie[0]->hide();
            Libelle->setPlainText(lettre);
            Libelle->setReadOnly(lectureSeule);
        }
        Note->hide();
        Bouton[2]->show();
        // Picking a standard letter overwrites the text, so it is barred when the text is
        // read-only.
        Bouton[2]->setEnabled(!lectureSeule);
        windowhooks::busyPointer(false);
        if (OuvreFeuille(document, this))
            DonneFocus(Libelle);
    });
    // An error during the opening ends with the form unloaded rather than left half prepared.
    if (!ouvert)
        unload();
}

// The record form of the letters list ----------------------------------------

void frmLettreType::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    // The letters have no print of their own.
    if (indexBouton == 4 && TypeListe.compare(kListe, Qt::CaseInsensitive) == 0) {
        followList(this, FListe);
        return;
    }
    RecordFormFrame::FromZUVListe(FListe, TypeListe, indexBouton);
}

void frmLettreType::followLine(lists::frmZUVListe*)
{
    // The letter being typed stays: the list's line does not replace it.
}

// Copies the text of the chosen standard letter into the box; the code and note of the current
// record stay as they are. `chargement_` is not set here, so the copied text counts as an edit and
// will be saved.
void frmLettreType::ownListAnswered(lists::frmZUVListe* F, const QString& TypeListe, int indexBouton)
{
    if (TypeListe.compare(kChoix, Qt::CaseInsensitive) != 0 || indexBouton != 0)
        return;
    guard(" (FZL)", [&] {
        const QString code = currentCode(F);
        letters::Lettre lettre;
        // The letter is read again by its code. If it is no longer in the table, the text already
        // typed is kept.
        if (code.isEmpty() || !lettres_->load(code, lettre))
            return;
        Libelle->setPlainText(lettre.libelle);
        DonneFocus(Libelle);
    });
}

void frmLettreType::formOpened(bool ouverte, bool)
{
    if (!ouverte) {
        unload();
        return;
    }
    // The code is disabled when an existing letter is edited, so the focus then goes to the text.
    DonneFocus(Saisie[0]->isEnabled() ? static_cast<QWidget*>(Saisie[0]) : Libelle);
}

void frmLettreType::deleteChosen(lists::frmZUVListe* F)
{
    handleErrors(QStringLiteral("Lettre-type (BC)"), [&] { confirmeSuppression(F); });
}

// Fills the form for one of three cases. Editing loads the letter and locks its code; copying
// loads it under a free code; anything else, including a letter that cannot be found, starts a
// blank one. The table is not searched for a plain new letter, since the first half of the test
// already decides.
void frmLettreType::TraiteFiche(Operation op, const QString& code)
{
    const QScopedValueRollback<bool> loading(chargement_, true);
    modifie_ = false;
    letters::Lettre lettre;
    if ((!modeModif_ && op != Copie) || !lettres_->load(code, lettre)) {
        if (modeModif_ || op == Copie) {
            // Deleted meanwhile by another workstation: a new letter instead.
            modeModif_ = copie_ = false;
            setMode(kCreer);
        }
        nouvelleLettre();
        return;
    }
    // Empty when editing, so `Enregistre` has no proposal to compare with. For a copy it must hold
    // the same code as the field, or the letter would be treated as one with a typed code.
    codePropose_ = op == Copie ? lettres_->nextFreeCode() : QString();
    Saisie[0]->SetText(op == Copie ? codePropose_ : runtime::RTrim(lettre.code));
    Saisie[0]->setEnabled(op == Copie);
    Libelle->setPlainText(lettre.libelle);
    note_ = lettre.note;
    OuvreMemo(5, this, Note, note_);
    // A copy is worth saving even when the user changes nothing; left at false, `Enregistre` would
    // return `Inchangee` and write nothing.
    modifie_ = op == Copie;
}

// Expects `chargement_` to be set by the caller, as `TraiteFiche` does; otherwise clearing the box
// would mark the blank letter as modified.
void frmLettreType::nouvelleLettre()
{
    Libelle->clear();
    note_.clear();
    OuvreMemo(5, this, Note, note_);
    codePropose_ = lettres_->nextFreeCode();
    Saisie[0]->SetText(codePropose_);
    Saisie[0]->setEnabled(true);
    // Before the form is first shown, `formOpened` gives the focus instead.
    if (isVisible())
        DonneFocus(Saisie[0]);
}

bool frmLettreType::saveRecord(bool depuisValider)
{
    // Both ends are trimmed, whereas `LettresType` trims only the right: "  AB " is saved as "AB".
    QString code = Saisie[0]->Text().trimmed();
    if (code.isEmpty()) {
        AfficheErreurSaisie(Saisie[0], QStringLiteral("!#Le code de la lettre-type doit être renseigné !"));
        return false;
    }
    // `code` goes in as typed and comes back as saved. If "12" was proposed but taken meanwhile
    // and the letter was saved under "13", the list search below looks for "13".
    const letters::Issue issue = letters::Enregistre(
        *lettres_, {{code, Libelle->toPlainText(), note_}, modeModif_, modifie_}, codePropose_, &code);
    if (issue == letters::Issue::Refusee) {
        // The form stays open with its contents, and the user can enter another code if the field
        // is enabled.
        if (Saisie[0]->isEnabled())
            DonneFocus(Saisie[0]);
        return false;
    }
    // Nothing was written, but this still counts as success: the list is refreshed and `afterSave`
    // runs as after a real save.
    if (issue == letters::Issue::Inchangee) {
        modifie_ = false;
        if (liste_)
            liste_->MajListe();
    } else {
        relitListeApresEnregistrement();
        // Only a newly created letter moves the list to its line.
        if (issue == letters::Issue::Creee && liste_)
            liste_->ChercherPremier(QStringLiteral("Code"), code);
    }
    afterSave(depuisValider);
    return true;
}

void frmLettreType::Bouton_Click(int Index)
{
    if (!loaded_ || !isActiveWindow())
        return;
    // In the editor, validating hands over the text and closes the form without going through
    // `saveRecord`. The callback is skipped when there is no document, but the form closes all the
    // same.
    if (Index == 1 && editeur_) {
        guard(" (BC)", [&] {
            if (getLettre_ && document_)
                getLettre_(Libelle->toPlainText());
            unload();
        });
    } else if (Index == 2) {
        guard(" (BC)", [&] {
            // The state of the button is the rule for opening the list: a read-only document has
            // it disabled in `ouvreEditeur`, so nothing opens.
            if (Bouton[2]->isVisible() && Bouton[2]->isEnabled())
                lists::OuvreListe(this, kChoix, this, QStringLiteral("Recherche"));
        });
    } else {
        quitteOuValide(Index, " (BC)");
    }
}

bool frmLettreType::proposeFirstFreeCode()
{
    if (!RecordFormFrame::proposeFirstFreeCode())
        return false;
    // With the proposal selected, typing replaces it at once.
    Saisie[0]->selectAll();
    return true;
}

// Fields and keys -------------------------------------------------------------

void frmLettreType::fieldEntered(int index)
{
    RecordFormFrame::fieldEntered(index);
    // `supprimeLigne` uses the last field entered to choose between clearing the code and deleting
    // a line of text.
    dernierChamp_ = Saisie[0];
}

void frmLettreType::fieldLeft(int)
{
    AfficheEtat(QString());
}

void frmLettreType::fieldChanged(int)
{
    if (!chargement_ && loaded_)
        modifie_ = true;
}

QString frmLettreType::fieldStatusText(int) const
{
    return QStringLiteral("F11 : Premier code libre.");
}

// Returns true when the key is consumed. Before loading every key is swallowed; afterwards the
// keys tested here are consumed even when their action does not apply, such as Alt+C while the
// code is disabled.
bool frmLettreType::ownKey(int, int shift, QKeyEvent* e)
{
    if (!loaded_)
        return true;
    if (e->key() == Qt::Key_F10 && shift == 0) {
        supprimeLigne();
    } else if (e->key() == Qt::Key_C && e->modifiers() == Qt::AltModifier) {
        if (Saisie[0]->isEnabled() && Saisie[0]->isVisible())
            DonneFocus(Saisie[0]);
    } else if (e->key() == Qt::Key_F12 && shift == 0) {
        if (!editeur_ && Note->isVisible())
            openNote();
    } else {
        return false;
    }
    return true;
}

// The line keys of the text box, as direct edits of the box.
void frmLettreType::supprimeLigne()
{
    if (dernierChamp_ == Saisie[0]) {
        if (Saisie[0]->isEnabled())
            Saisie[0]->clear();
        DonneFocus(Saisie[0]);
        return;
    }
    if (Libelle->isReadOnly())
        return;
    // A line here is a text block, so a long wrapped paragraph goes as a whole. With "a", "b", "c"
    // on three lines and the cursor on "b", the selection covers "b" and the break after it,
    // leaving "a" and "c". On "c" there is no next character, so the selection is rebuilt from the
    // end of "b" to the end of the text, leaving "a" and "b". A sole line is just emptied.
    QTextCursor curseur = Libelle->textCursor();
    curseur.beginEditBlock();
    curseur.movePosition(QTextCursor::StartOfBlock);
    curseur.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    if (!curseur.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor)
        && curseur.block().previous().isValid()) {
        // The last line takes the line break before it.
        curseur.movePosition(QTextCursor::EndOfBlock);
        curseur.movePosition(QTextCursor::PreviousBlock);
        curseur.movePosition(QTextCursor::EndOfBlock);
        curseur.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    }
    curseur.removeSelectedText();
    curseur.endEditBlock();
    // `textCursor` returned a copy, so the box must be given the moved cursor for the caret to
    // follow.
    Libelle->setTextCursor(curseur);
    DonneFocus(Libelle);
}

// Adds a blank line above the current one and puts the caret on it. With the cursor anywhere in
// "b" of "a", "b", the result is "a", blank, "b"; splitting at the start of the block keeps "b"
// whole.
void frmLettreType::insereLigne()
{
    if (Libelle->isReadOnly())
        return;
    QTextCursor curseur = Libelle->textCursor();
    curseur.movePosition(QTextCursor::StartOfBlock);
    curseur.insertBlock();
    curseur.movePosition(QTextCursor::PreviousBlock);
    Libelle->setTextCursor(curseur);
}

// The text box is a plain Qt widget, so its focus and its F9 key are followed here. Returning true
// keeps F9 from reaching the box; everything else goes on to the base class.
bool frmLettreType::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Libelle) {
        if (e->type() == QEvent::FocusIn) {
            dernierChamp_ = Libelle;
            AfficheEtat(QString());
        } else if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F9
                   && static_cast<QKeyEvent*>(e)->modifiers() == Qt::NoModifier) {
            insereLigne();
            return true;
        }
    }
    return RecordFormFrame::eventFilter(watched, e);
}

bool frmLettreType::event(QEvent* e)
{
    // Activation can arrive before the form is loaded, and is then left to the base class alone.
    // Once loaded, gaining or losing activation clears the status text.
    if (e->type() == QEvent::WindowActivate && loaded_) {
        GestFleches(-1);
        windowhooks::busyPointer(false);
        AfficheEtat(QString());
    } else if (e->type() == QEvent::WindowDeactivate && loaded_) {
        AfficheEtat(QString());
    }
    return RecordFormFrame::event(e);
}
