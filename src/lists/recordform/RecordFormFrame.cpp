/*
 * Runs the life of a record form: charge asks the right and opens the tables, TraiteFiche shows a
 * record, saveRecord writes it and unload closes everything and resets the state. Two ways lead
 * in, CodeAGerer for a single code and FromZUVListe for the buttons and line moves of a list; both
 * load on demand and then set the mode flags before showing the record. Most handlers run inside
 * guard, which unloads the form when its body fails, so code after a guarded call must not assume
 * the form is still loaded. The flags loaded_, unloading_, chargement_ and enregistrement_ keep
 * events raised by the form's own work from being taken for the user's.
 */
#include "lists/recordform/RecordFormFrame.h"

#include "core/records/ChampsFiche.h"

#include "company/services/CompanyServices.h"
#include "core/forms/FormOpening.h"
#include "core/forms/RecordBar.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/WindowHooks.h"
#include "core/positions/PositionFiche.h"
#include "core/records/Fiche.h"
#include "core/records/FicheListe.h"
#include "core/tables/ProchainCode.h"
#include "core/tables/Tables.h"
#include "lists/print/ImprimeListeFiche.h"
#include "lists/window/ConfirmeSuppression.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/dao/Database.h"
#include "platform/dao/ReadSnapshot.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/RuntimeError.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScopedValueRollback>

namespace lists {

namespace {

constexpr int kVkF11 = 122;

} // namespace

const QString RecordFormFrame::kCreer = QStringLiteral(" [Créer]");
const QString RecordFormFrame::kModifier = QStringLiteral(" [Modifier]");
const QString RecordFormFrame::kCopier = QStringLiteral(" [Copier]");

RecordFormFrame::RecordFormFrame(RecordFormDefinition definition, int champs, QWidget* parent)
    : QWidget(parent, Qt::Window), definition_(std::move(definition))
{
    // The slots are null until creeChamp fills them. Field 0 is the code field, read by the note,
    // the F11 key and codeEditable, so a form has to create it.
    Saisie.resize(champs);
}

RecordFormFrame::~RecordFormFrame()
{
    // Virtual calls made from here no longer reach the derived form, so its closeTables and
    // afterUnload would not run. A derived destructor calls detruit itself; this second call then
    // finds loaded_ false and does nothing more.
    detruit();
}

void RecordFormFrame::detruit()
{
    unloading_ = true;
    // Keeps unload from calling deleteLater on an object already being destroyed.
    ownedByList_ = false;
    if (loaded_)
        unload();
}

ctl::StdSais* RecordFormFrame::creeChamp(int index, const QString& nom, int type, const QString& format,
                                         const QString& formatLong)
{
    auto* field = new ctl::StdSais(this);
    field->setObjectName(nom);
    if (!formatLong.isEmpty())
        field->setEntryFormat(formatLong);
    field->setTypeChamp(type);
    if (!format.isEmpty())
        field->setFormat(format);
    // The slot is filled and the formats are set before the signals are connected: the hooks look
    // the field up by index, and the set-up must not reach fieldChanged as if it were typing.
    Saisie[index] = field;
    connect(field, &ctl::StdSais::gotFocus, this, [this, index] { fieldEntered(index); });
    connect(field, &ctl::StdSais::lostFocus, this, [this, index] { fieldLeft(index); });
    connect(field, &QLineEdit::textChanged, this, [this, index] { fieldChanged(index); });
    connect(field, &ctl::StdSais::searchRequested, this, [this, index] { fieldSearchRequested(index); });
    return field;
}

void RecordFormFrame::ajouteBarreFiche(QHBoxLayout* bar)
{
    const RecordBar recordBar = addRecordBar(this, bar);
    PrecSuiv = recordBar.precSuiv;
    Note = recordBar.note;
    for (int i = 0; i < 2; ++i)
        connect(PrecSuiv[size_t(i)], &QPushButton::clicked, this, [this, i] { PRECSUIV_CLICK(i); });
    connectNote();
}

void RecordFormFrame::addNote(QHBoxLayout* bar)
{
    Note = addNoteButton(this, bar);
    connectNote();
}

void RecordFormFrame::connectNote()
{
    connect(Note, &QPushButton::clicked, this, [this] { guard(" (BC)", [this] { openNote(); }); });
}

void RecordFormFrame::valideParEntree(ctl::StdSais* champ, bool paveNumerique)
{
    // One field at a time: a later call replaces the field, and eventFilter then lets the earlier
    // one's keys through.
    champEntree_ = champ;
    entreePave_ = paveNumerique;
    champ->installEventFilter(this);
}

// Load --------------------------------------------------------------------

bool RecordFormFrame::charge()
{
    // A form already loaded keeps its tables and its right, so callers may call this before each
    // use.
    if (loaded_)
        return true;
    if (definition_.aideFiche)
        setProperty("HelpContext", definition_.aideFiche);
    // A refusal leaves before loaded_ is set, so a following unload has nothing to undo.
    if (definition_.droitSaisie && !VerifieDroitAcces(definition_.droitSaisie))
        return false;
    // Set before the tables open, because unload returns at once on a form that is not loaded: a
    // failure halfway must still close what was opened.
    loaded_ = true;
    try {
        const auto db = companyDatabase();
        if (!db)
            throw runtime::RuntimeError(3420, definition_.table);
        // The table and what the form reads with it, from one snapshot.
        const dao::ReadSnapshot once(db.get());
        table_ = openTableOnIndex(db.get(), definition_.table, QStringLiteral("Code"));
        // A false answer is turned into the same error as a missing database, so both end in the
        // handler below.
        if (!openTables(db))
            throw runtime::RuntimeError(3420, definition_.table);
    } catch (...) {
        GereErreur(definition_.etiquetteChargement + QStringLiteral(" (FL)"));
        unload();
        return false;
    }
    definition_.positionMemorisee ? LitPositionFiche(this) : CentreFeuille(this);
    return true;
}

void RecordFormFrame::unload()
{
    // Makes repeated calls harmless, which the error paths rely on: CodeAGerer calls unload again
    // after a failed charge.
    if (!loaded_)
        return;
    AfficheEtat(QString());
    // Cleared before any closing work, so that a call coming back here through an event returns at
    // once; unloading_ meanwhile lets closeEvent accept without a question.
    loaded_ = false;
    unloading_ = true;
    closeTables();
    FermeRecordset(table_);
    if (definition_.droitSaisie)
        TravailExclusifEnCours(definition_.droitSaisie);
    if (definition_.positionMemorisee)
        EcritPositionFiche(this);
    hide();
    LibereFeuille(this);
    BasculeFiche(this, liste_, true);
    // The next opening sets its own mode; nothing of the last record's state may reach it.
    modeModif_ = modifie_ = copie_ = viaCodeAGerer_ = false;
    note_.clear();
    champActif_ = -1;
    // The form's hook sees the state already reset, with unloading_ still true.
    afterUnload();
    unloading_ = false;
    // A form owned by its list goes once liste_ is null. The deletion is deferred because unload
    // may be running inside one of this form's own handlers.
    if (ownedByList_ && !liste_)
        deleteLater();
}

void RecordFormFrame::creeSupplement(ctl::StdBout* bouton)
{
    // Most tables have no extra field: no window is built for none.
    if (!hasExtraFields(table_.get())) {
        dernierSupplement_ = -1;
        if (bouton)
            bouton->setEnabled(false);
        return;
    }
    supplement_ = new frmSupplement(this);
    supplement_->InitForm(this, table_.get(), bouton, dernierSupplement_);
}

void RecordFormFrame::libereSupplement()
{
    // The QPointer becomes null by itself on deletion, so a second call deletes nothing.
    delete supplement_.data();
    dernierSupplement_ = -1;
}

void RecordFormFrame::setMode(const QString& suffixe)
{
    // When the definition has no titreErreurs, the error titles use this caption, mode suffix
    // included.
    setWindowTitle(definition_.titre + suffixe);
}

// Opening -----------------------------------------------------------------

QString RecordFormFrame::checkedCodeAGerer(const QVariant& code)
{
    return code.toString().trimmed();
}

void RecordFormFrame::CodeAGerer(const QVariant& Code, int Op)
{
    // Checked before the load, so an empty or blank code opens no table and shows no window.
    const QString accepte = checkedCodeAGerer(Code);
    if (accepte.isEmpty())
        return;
    // Taken before the load, while the active window is still the caller's.
    QWidget* appelant = QApplication::activeWindow();
    if (!charge()) {
        unload();
        return;
    }
    guard(definition_.etiquetteListe, [&] {
        viaCodeAGerer_ = true;
        copie_ = false;
        // Op 1 modifies; other values create.
        modeModif_ = Op == 1;
        // A copy of its own, since acceptCode takes it by reference and may replace it.
        QString code = accepte;
        if (!acceptCode(code))
            return;
        setMode(modeModif_ ? kModifier : kCreer);
        TraiteFiche(Affiche, code);
        ActivePrecSuiv(this, false);
        // The form is not given as its own caller when it was already the active window.
        formOpened(OuvreFeuille(appelant == this ? nullptr : appelant, this), false);
    });
}

bool RecordFormFrame::otherList(frmZUVListe* F, const QString& TypeListe, int indexBouton)
{
    // With no list type in the definition, each list is treated as the form's own; otherwise the
    // names are compared without regard to case.
    if (definition_.typeListe.isEmpty() || TypeListe.compare(definition_.typeListe, Qt::CaseInsensitive) == 0)
        return false;
    // An unloaded form has no use for the answer, but the list still counts as taken, so
    // FromZUVListe stops there.
    if (loaded_)
        guard(" (SR)", [&] { ownListAnswered(F, TypeListe, indexBouton); });
    return true;
}

void RecordFormFrame::FromZUVListe(frmZUVListe* F, const QString& TypeListe, int indexBouton)
{
    if (otherList(F, TypeListe, indexBouton))
        return;
    // Done after otherList has had its turn, so a list it takes does not become the one followed.
    followList(this, F);
    switch (indexBouton) {
    case -1:
        followLine(F);
        break;
    case 1:
    case 2:
    case 5:
        ouvreDepuisListe(F, indexBouton);
        break;
    case 3:
        deleteFromList(F);
        break;
    case 4:
        imprime(F);
        break;
    default:
        listButton(F, indexBouton);
        break;
    }
}

void RecordFormFrame::followLine(frmZUVListe* F)
{
    // While enregistrement_ is true the list is being read again after a save, and its line moves
    // must not replace the record on screen.
    if (!loaded_ || !isVisible() || enregistrement_)
        return;
    guard(definition_.etiquetteListe, [&] {
        // The line is an existing record, so a form left in creation or copy switches to
        // modification before showing it.
        if (!modeModif_) {
            modeModif_ = true;
            copie_ = false;
            setMode(kModifier);
        }
        TraiteFiche(Affiche, currentCode(F));
    });
}

void RecordFormFrame::ouvreDepuisListe(frmZUVListe* F, int indexBouton)
{
    // Creation starts from an empty code, whatever line is current.
    const QString code = indexBouton == 1 ? QString() : currentCode(F);
    if (indexBouton != 1 && code.isEmpty() && definition_.codeListeRequis)
        return;
    if (!charge())
        return;
    guard(definition_.etiquetteListe, [&] {
        if (definition_.curseurAttente)
            windowhooks::busyPointer(true);
        viaCodeAGerer_ = false;
        // Button 2 gives modification, 5 a copy and 1 a creation. Button 5, for example, leaves
        // modeModif_ false, sets copie_, puts [Copier] in the caption and passes Copie to
        // TraiteFiche with the current line's code.
        modeModif_ = indexBouton == 2;
        copie_ = indexBouton == 5;
        setMode(indexBouton == 1 ? kCreer : indexBouton == 2 ? kModifier : kCopier);
        TraiteFiche(copie_ ? Copie : Affiche, code);
        if (definition_.curseurAttente)
            windowhooks::busyPointer(false);
        BasculeFiche(this, F, false);
        formOpened(OuvreFeuille(F, this), true);
    });
}

bool RecordFormFrame::droit(int travail)
{
    if (VerifieDroitAcces(travail))
        return true;
    // With fermeSansDroit a refusal also unloads the form, so callers must return without touching
    // it.
    if (definition_.fermeSansDroit)
        unload();
    return false;
}

void RecordFormFrame::deleteFromList(frmZUVListe* F)
{
    if (!droit(definition_.droitSuppression))
        return;
    deleteChosen(F);
    TravailExclusifEnCours(definition_.droitSuppression);
}

bool RecordFormFrame::confirmeSuppression(frmZUVListe* F)
{
    return ConfirmeSuppression(F, QStringLiteral("suppression"), definition_.element, definition_.feminin, QString(),
                               false, definition_.suppressionParListe, definition_.aideSuppression);
}

void RecordFormFrame::imprime(frmZUVListe* F)
{
    if (!droit(definition_.droitImpression))
        return;
    if (definition_.aideAvantImpression)
        setProperty("HelpContext", definition_.aideAvantImpression);
    // Uses handleErrors directly and not guard: a failed print leaves the record form open.
    handleErrors(printTag(), [&] {
        ImprimeListeFiche(F, definition_.titreImpression, F, definition_.edition, 0, QString(),
                          definition_.optionImpression);
    });
    TravailExclusifEnCours(definition_.droitImpression);
}

// Save and moves ----------------------------------------------------------

void RecordFormFrame::afterSave(bool depuisValider)
{
    // A modified record saved without Valider, as before a previous/next move, stays loaded. The
    // flags must still be those of the record just saved, since unload clears them.
    if (modeModif_) {
        if (depuisValider)
            unload();
    } else if (copie_ || viaCodeAGerer_) {
        unload();
    } else {
        // An empty code shows a blank record, ready for the next creation.
        TraiteFiche(Affiche, QString());
    }
}

void RecordFormFrame::relitListeApresEnregistrement()
{
    modifie_ = false;
    if (liste_) {
        // The refreshed list may move: the form stays on what it saved.
        const QScopedValueRollback<bool> busy(enregistrement_, true);
        liste_->RegénèreRcs();
    }
}

void RecordFormFrame::quitteOuValide(int index, const char* tag)
{
    guard(tag, [&] {
        if (index == 0)
            unload();
        else if (index == 1 && loaded_)
            saveRecord(true);
    });
}

void RecordFormFrame::PRECSUIV_CLICK(int Index)
{
    guard(definition_.etiquettePrecSuiv, [&] {
        // Both are copied before the save, which may unload the form and reset champActif_ to -1.
        frmZUVListe* liste = liste_;
        const int actif = champActif_;
        if (!loaded_ || !liste || !saveBeforeNext())
            return;
        // Moves the list and not the form; the record follows through the list's line change.
        stepList(liste, Index);
        // Asked again because the save or the move may have unloaded the form.
        if (loaded_)
            afterNext(actif, Index);
    });
}

bool RecordFormFrame::mayClose()
{
    // Closes without a question; a form that wants one overrides this with quitteApresQuestion.
    unload();
    return true;
}

bool RecordFormFrame::quitteApresQuestion()
{
    if (modifie_) {
        const int r = AfficheMessage(QStringLiteral("?#Enregistrer les modifications avant de quitter ?"),
                                     QStringLiteral("Quitter"), QStringLiteral("&Oui;&Non;+-&Annuler"));
        // Answers are numbered in button order: 1 saves, 3 stays, and 2 falls through to the
        // unload, dropping the changes.
        if (r == 3)
            return false;
        if (r == 1) {
            // Read before the save, since an unload inside it resets modeModif_ to false.
            const bool modif = modeModif_;
            // The save closes a modified record itself.
            if (!saveRecord(false))
                return false;
            if (modif && !loaded_)
                return true;
        }
    }
    unload();
    return true;
}

// Fields and keys ---------------------------------------------------------

void RecordFormFrame::fieldEntered(int index)
{
    champActif_ = index;
    // The text to go back to if the edit is refused, by refuse here or by a form's own check.
    texteFocus_ = Saisie[index]->Text();
    AfficheEtat(fieldStatusText(index));
}

QString RecordFormFrame::fieldStatusText(int index) const
{
    return index == 0 ? QStringLiteral("F11 : Premier code libre") : QString();
}

void RecordFormFrame::refuse(int index)
{
    // Putting the text back and moving the focus raise the field's signals again; chargement_
    // marks them as the form's own doing. The rollback restores the earlier value, so this may run
    // during a fill.
    const QScopedValueRollback<bool> loading(chargement_, true);
    ctl::StdSais* champ = Saisie[index];
    champ->SetText(texteFocus_);
    champ->GardeFocus();
    champ->setFocus();
}

void RecordFormFrame::openNote()
{
    if (!loaded_)
        return;
    // With a note word of "Client" and a code of "C01", the title reads "Note [Client C01]".
    const QString titre = QStringLiteral("Note [") + definition_.note + QLatin1Char(' ') + Saisie[0]->Text().trimmed()
                          + QLatin1Char(']');
    if (OuvreMemo(1, this, Note, note_, titre))
        modifie_ = true;
}

bool RecordFormFrame::codeEditable() const
{
    return Saisie[0]->isEnabled();
}

bool RecordFormFrame::proposeFirstFreeCode()
{
    const QString code = ProchainCode(table_.get(), QStringLiteral("Code"), definition_.largeurCode).toString();
    // The table goes back to its Code index before the early return, so it is set whether or not a
    // code was found.
    table_->SetIndex(QStringLiteral("Code"));
    if (code.isEmpty())
        return false;
    Saisie[0]->SetText(code);
    // Remembered for a new record alone: codeLaissePropose later compares it with the code being
    // saved to tell whether the user kept the proposal.
    if (!modeModif_)
        codePropose_ = code;
    return true;
}

void RecordFormFrame::keyPressEvent(QKeyEvent* e)
{
    int key = ctl::virtualKey(e);
    const int shift = ctl::shiftState(e->modifiers());
    // Accepted before the work starts, so the key does not go on to a parent widget even if the
    // guard unloads the form.
    e->accept();
    guard(" (FKD)", [&] {
        // The form's own keys come first and can take over F11 or any shared key.
        if (ownKey(key, shift, e))
            return;
        if (key == kVkF11 && shift == 0 && Saisie[0]->hasFocus() && codeEditable()) {
            proposeFirstFreeCode();
        } else {
            // Tells button handlers that a key set them off; the rollback resets it even when the
            // body throws.
            const QScopedValueRollback<bool> clavier(parClavier_, true);
            handleRecordFormKey(this, key, shift, [this] { openNote(); });
        }
    });
}

bool RecordFormFrame::eventFilter(QObject* watched, QEvent* e)
{
    if (champEntree_ && watched == champEntree_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter on the numeric keypad carries KeypadModifier. It is masked out when entreePave_ is
        // set; otherwise that Enter fails the test below and stays with the field. Shift, Ctrl or
        // Alt with Enter fails in both cases.
        const Qt::KeyboardModifiers sans = entreePave_ ? Qt::KeypadModifier : Qt::NoModifier;
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (k->modifiers() & ~sans) == Qt::NoModifier) {
            // Enter is replayed as F2 straight to the shared key handling, without passing through
            // ownKey.
            int f2 = ctl::VkF2;
            const QScopedValueRollback<bool> clavier(parClavier_, true);
            guard(" (FKD)", [&] { GereToucheFeuille(this, f2, 0); });
            // Stops the event here, so the field does not handle the same Enter as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void RecordFormFrame::closeEvent(QCloseEvent* e)
{
    if (loaded_ && !unloading_) {
        // Stays true if mayClose throws: the guard has then unloaded the form, and the window may
        // close.
        bool ferme = true;
        guard(" (BC)", [&] { ferme = mayClose(); });
        if (!ferme) {
            e->ignore();
            return;
        }
    }
    e->accept();
}

} // namespace lists
