#pragma once

#include "lists/recordform/RecordFormFrame.h"
#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"

#include <array>
#include <memory>

#include <QSet>

class QBoxLayout;
class QLabel;

// What tells one third-party record form from another, past the frame.
struct DefinitionFicheTiers : lists::RecordFormDefinition {
    QString titreMessages;    // title of the mandatory-field messages
    QString supplement;       // title of the extra-fields window
    int aideChamps = 0;
    int aideImpression = 0;
    int champNom = 2;
    int dernierChamp = 0;     // Enter there saves
    QString messageCode = QStringLiteral("!#La zone \"Code\" doit être renseignée !");
    QString messageNom = QStringLiteral("!#La zone \"Nom\" doit être renseignée !");
    QString questionRemplace = QStringLiteral(
        "?#Ce code correspond à une fiche existante.@@Souhaitez-vous remplacer cette fiche ?");
    QString titreRemplace = QStringLiteral("Code existant");
    QString boutonsRemplace = QStringLiteral("&Remplacer;+-&Annuler");
    int champCompte = -1;         // the accounting account, checked with the accounting link
};

// What the customer, supplier and employee record forms add to the frame:
// one way to show, check and save a third party, its name and account, its
// payment mode, and the field rules that go with them. The form of each
// file gives its fields and their rules.
class FicheTiers : public lists::RecordFormFrame {
    Q_OBJECT
public:
    ~FicheTiers() override;

    Q_INVOKABLE void ModifUtil() { modifie_ = true; }
    Q_INVOKABLE void Bouton_Click(int Index);

    std::array<ctl::StdBout*, 3> Bouton{};

protected:
    FicheTiers(DefinitionFicheTiers definition, int champs, QWidget* parent);

    // Builds field `index`; the subclass places it.
    ctl::StdSais* creeChamp(int index, const QString& format, int type);
    // The caption of field `index`.
    QLabel* libelle(int index, const char* texte);
    // The button bar under the fields.
    void ajouteBoutons(QBoxLayout* layout);

    // What each file adds to the shared steps.
    virtual bool chargeTables() { return true; }
    virtual void libereTables() {}
    virtual void videFiche() {}                          // a new record's defaults
    virtual void proposeCode(const QString& code) { Q_UNUSED(code); }
    // The key sought for a code as typed.
    virtual QVariant cle(const QString& code) const { return code; }
    virtual bool codeRenseigne() const;
    virtual void afficheFiche(dao::Recordset* rs) = 0;   // the fields from the record
    virtual bool verifieFiche() { return true; }         // past code and name
    // The account checked with the accounting link before writing.
    virtual bool avantEcriture();
    virtual void ecritFiche(dao::Recordset* rs) = 0;     // the fields in their order
    virtual bool toujoursVerifie(int index) const;
    // A changed field left: false when refused (it then has the focus back).
    virtual bool quitteChamp(int index) { Q_UNUSED(index); return true; }
    virtual void recherche(int index, bool shift) { Q_UNUSED(index); Q_UNUSED(shift); }
    // A key of the form's own; true when taken.
    virtual bool toucheFiche(int key, int shift) { Q_UNUSED(key); Q_UNUSED(shift); return false; }

    // The account field left: checked, and created if missing, in the
    // accounting, unless the focus goes to a button that saves.
    bool quitteCompte();
    bool verifieCompte();
    // The payment mode typed in `champ` (or `valeur`, chosen in a list), its
    // name shown in `libelle`.
    bool verifieModeReglement(int champ, QLabel* libelle, int mode, const QVariant& valeur = QVariant());
    // Title of the messages and error tags: the form's caption when not given.
    QString titreMessages() const { return titreErreurs(); }

    const DefinitionFicheTiers tiers_;
    bool compteVerifie_ = false;

    // The account proposed from `code`, remembered so that it follows the
    // code the record is saved under.
    void proposeAccount(const QString& code);

private:
    bool openTables(const std::shared_ptr<dao::Database>& db) override;
    void closeTables() override;
    void TraiteFiche(Operation op, const QString& code) override;
    bool saveRecord(bool depuisValider) override;
    void formOpened(bool ouverte, bool depuisListe) override;
    void followLine(lists::frmZUVListe* F) override;
    void deleteChosen(lists::frmZUVListe* F) override;
    QString printTag() const override { return titreMessages() + QStringLiteral(" (BC)"); }
    void afterNext(int actif, int index) override;
    void fieldEntered(int index) override;
    void fieldLeft(int index) override;
    void fieldChanged(int index) override;
    void fieldSearchRequested(int index) override;
    bool proposeFirstFreeCode() override;
    bool ownKey(int key, int shift, QKeyEvent* e) override;
    void afficheVide(const QString& code);
    bool verifieObligatoires();
    void noteFocus();
    bool champQuitte(int index);
    // The code given to a new record at the save, in place of the proposal,
    // with the account that followed the proposal.
    void prendCode(const QString& code);
    // False, with the message, when `code` was free when this form took it
    // and another workstation has created it since: that record is never
    // offered for replacing.
    bool codeToujoursLibre(const QString& code);
    // Tells that another workstation has just given the code to its own
    // record, and hands the code field back to the user.
    void signaleCodePris();
    // Asks whether to replace the record of `code`, found in the table, and
    // seeks it again (`trouve`): false when the user declined, or when
    // another workstation changed or re-created it while the question was
    // open.
    bool remplacementAccepte(const QString& code, bool& trouve);
    void vuLibre(const QString& code);

    // The codes the new record was shown under or given while no record
    // held them: proposed, given by the caller, or typed and left.
    QSet<QString> codesVusLibres_;
    // The field a record shown takes the focus in once the form is up.
    int firstField_ = 0;
    // The code the account shown was proposed from (null: the stored
    // account or one typed), and that account.
    QString accountCode_;
    QString proposedAccount_;
    void accountFollowsCode();
};
