#pragma once

#include "core/errors/HandleErrors.h"
#include "core/records/RecordForm.h"
#include "core/records/frmSupplement.h"
#include "lists/launcher/ListFollower.h"
#include "lists/window/ListOwner.h"

#include <QPointer>
#include <QVariant>
#include <QVector>
#include <QWidget>

#include <array>
#include <memory>

class QHBoxLayout;
class QKeyEvent;
namespace ctl { class StdBout; class StdSais; }
namespace dao { class Database; class Recordset; }

namespace lists {

// What tells one record form from another.
struct RecordFormDefinition {
    QString titre{};                // caption before " [Créer]"...
    QString titreErreurs{};         // start of the error tags; empty: the caption of the moment
    QString etiquetteChargement{};  // start of the load's and the print's error tags
    QString table{};                // opened on its index "Code"
    QString typeListe{};            // the form's own list; empty: every list otherList leaves
    QString element{};              // the word of the deletion question
    bool feminin = false;
    bool suppressionParListe = false;  // the deletion question deletes the records itself
    QString titreImpression{};
    QString edition{};
    QVariant optionImpression{};
    QString note{};                 // the note's title starts "Note [" + this + " "
    int droitSaisie = 0;            // 0: the form loads without asking a right
    int droitSuppression = 0;
    int droitImpression = 0;
    int aideFiche = 0;            // help context set on load, 0 none
    int aideSuppression = 0;
    int aideAvantImpression = 0;  // help context set before the print, 0 none
    int largeurCode = 8;
    bool fermeSansDroit = false;  // refused deletion or print rights close the form
    bool positionMemorisee = true;  // else centred on each load
    bool curseurAttente = true;   // the busy pointer while a record comes from the list
    bool codeListeRequis = true;  // modify and copy need a current line
    const char* etiquetteListe = " (DZ)";     // the tag of the list's and CodeAGerer's guards
    const char* etiquettePrecSuiv = " (PSC)";
};

// The frame of a record form served by its list window: loaded on demand
// with its rights, opened for one code (CodeAGerer) or driven by the list
// (choose, follow, create, modify, copy, delete, print), its mode in the
// caption, its fields, note, first free code and keys. A form gives its
// definition, its fields and their rules, its display and its save.
class RecordFormFrame : public QWidget, public ListOwner, public RecordForm, public ListFollower {
    Q_OBJECT
public:
    ~RecordFormFrame() override;

    // Op 0 creates the code, 1 modifies it.
    void CodeAGerer(const QVariant& Code, int Op) override;
    QWidget* fenetre() const override { return const_cast<RecordFormFrame*>(this); }
    void FromZUVListe(frmZUVListe* F, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }
    Q_INVOKABLE void PRECSUIV_CLICK(int Index);

    QVector<ctl::StdSais*> Saisie;
    std::array<ctl::StdBout*, 2> PrecSuiv{};
    ctl::StdBout* Note = nullptr;

    frmSupplement* formeSupplement() const { return supplement_; }
    bool modifie() const { return modifie_; }
    bool modeModification() const { return modeModif_; }

protected:
    enum Operation { Affiche = 2, Copie = 4 };

    RecordFormFrame(RecordFormDefinition definition, int champs, QWidget* parent);

    // Builds field `index`, wired to the field hooks; the form places it.
    ctl::StdSais* creeChamp(int index, const QString& nom, int type, const QString& format,
                            const QString& formatLong = QString());
    // The previous/next and note buttons at the start of `bar`.
    void ajouteBarreFiche(QHBoxLayout* bar);
    // The note button alone, for a form that does not step through its list.
    void addNote(QHBoxLayout* bar);
    // Enter in `champ` saves as F2 does.
    void valideParEntree(ctl::StdSais* champ, bool paveNumerique = false);

    // The record of `code` shown for `op`, or an empty one to create it.
    virtual void TraiteFiche(Operation op, const QString& code) = 0;
    // Checks and writes the record; from the Valider button or its key, a
    // modified record then closes the form.
    virtual bool saveRecord(bool depuisValider) = 0;

    // The code CodeAGerer was given, checked: empty refuses it.
    virtual QString checkedCodeAGerer(const QVariant& code);
    // Past the load, before the mode: false refuses the code (the form then
    // unloads itself if it must).
    virtual bool acceptCode(QString& code) { Q_UNUSED(code); return true; }
    // What the form opens on load besides its table; may throw.
    virtual bool openTables(const std::shared_ptr<dao::Database>& db) { Q_UNUSED(db); return true; }
    // Closes what openTables opened.
    virtual void closeTables() {}
    // Past the unload's reset of the form's state.
    virtual void afterUnload() {}
    // The form shown by OuvreFeuille (`ouverte` its answer), from the list
    // or else from CodeAGerer.
    virtual void formOpened(bool ouverte, bool depuisListe) { Q_UNUSED(ouverte); Q_UNUSED(depuisListe); }
    // The list's current line changed (-1).
    virtual void followLine(frmZUVListe* F);
    // A list other than the form's own answered: true when taken.
    virtual bool otherList(frmZUVListe* F, const QString& TypeListe, int indexBouton);
    // What the form's own lists answer to a list other than the form's own.
    virtual void ownListAnswered(frmZUVListe* F, const QString& TypeListe, int indexBouton)
    {
        Q_UNUSED(F); Q_UNUSED(TypeListe); Q_UNUSED(indexBouton);
    }
    // A list button the frame leaves (0, the filters...).
    virtual void listButton(frmZUVListe* F, int indexBouton) { Q_UNUSED(F); Q_UNUSED(indexBouton); }
    // Button 3 of the list: rights, then deleteChosen.
    virtual void deleteFromList(frmZUVListe* F);
    // The confirmed deletion of the list's chosen records.
    virtual void deleteChosen(frmZUVListe* F) { Q_UNUSED(F); }
    bool confirmeSuppression(frmZUVListe* F);
    virtual QString printTag() const { return definition_.etiquetteChargement + QStringLiteral(" (FL)"); }
    // The previous/next buttons: the save first, then the list's line; the
    // focus after it (`actif` the field active before).
    virtual bool saveBeforeNext() { return saveRecord(false); }
    virtual void afterNext(int actif, int index) { Q_UNUSED(actif); Q_UNUSED(index); }
    // After a save: a modified record closes from Valider, a copy or a
    // record of CodeAGerer closes, a new record makes room for the next.
    virtual void afterSave(bool depuisValider);
    // Once the record is written: no longer modified, and the list read
    // again whole, a new or replaced record may stand anywhere in it.
    void relitListeApresEnregistrement();
    // The buttons of every record form: 0 leaves, 1 saves.
    void quitteOuValide(int index, const char* tag);
    // The form asked to close: false keeps it open.
    virtual bool mayClose();
    // Asks whether to save a modified record before closing.
    bool quitteApresQuestion();

    // Fields.
    virtual void fieldEntered(int index);
    virtual void fieldLeft(int index) { Q_UNUSED(index); }
    virtual void fieldChanged(int index) { Q_UNUSED(index); }
    virtual void fieldSearchRequested(int index) { Q_UNUSED(index); }
    virtual QString fieldStatusText(int index) const;
    // Whether F11 may write the code.
    virtual bool codeEditable() const;
    // The first free code in the code field: false when there is none.
    virtual bool proposeFirstFreeCode();
    // A key of the form's own; true when taken.
    virtual bool ownKey(int key, int shift, QKeyEvent* e)
    {
        Q_UNUSED(key); Q_UNUSED(shift); Q_UNUSED(e);
        return false;
    }
    void openNote();
    // Refuses an edit: the field gets back its value on entry and the focus.
    void refuse(int index);

    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    bool charge();
    void unload();
    // Unloads from the form's destructor, while its part still stands.
    void detruit();
    void setMode(const QString& suffixe);
    // The extra-fields window, opened by `bouton`.
    void creeSupplement(ctl::StdBout* bouton);
    void libereSupplement();

    QString titreErreurs() const { return definition_.titreErreurs.isEmpty() ? windowTitle() : definition_.titreErreurs; }
    template <class Body>
    void guard(const char* tag, Body&& body)
    {
        if (!handleErrors([&] { return titreErreurs() + QLatin1String(tag); }, std::forward<Body>(body)))
            unload();
    }

    static const QString kCreer;
    static const QString kModifier;
    static const QString kCopier;

    RecordFormDefinition definition_;
    std::unique_ptr<dao::Recordset> table_;
    QPointer<frmSupplement> supplement_;
    int dernierSupplement_ = -1;
    bool loaded_ = false;
    bool modeModif_ = false;
    bool copie_ = false;
    int champActif_ = -1;
    bool viaCodeAGerer_ = false;
    bool chargement_ = false;
    QString texteFocus_;
    bool modifie_ = false;
    bool unloading_ = false;
    QString note_;
    // The code last proposed to a new record (Créer, copy, F11): left as it
    // is, the record is saved under the first code still free at the save,
    // since another workstation may save under it first.
    QString codePropose_;
    bool codeLaissePropose(const QString& code) const
    {
        return !modeModif_ && !codePropose_.isEmpty() && code.trimmed() == codePropose_.trimmed();
    }
    bool enregistrement_ = false;
    bool parClavier_ = false;  // a key is pressing a button

private:
    void ouvreDepuisListe(frmZUVListe* F, int indexBouton);
    bool droit(int travail);
    void imprime(frmZUVListe* F);
    void connectNote();

    ctl::StdSais* champEntree_ = nullptr;
    bool entreePave_ = false;
};

} // namespace lists
