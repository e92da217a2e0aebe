#pragma once

#include "core/errors/HandleErrors.h"
#include "core/records/RecordForm.h"
#include "core/records/frmSupplement.h"
#include "lists/launcher/ListFollower.h"
#include "lists/window/ListOwner.h"

#include <QPointer>
#include <QVector>
#include <QWidget>

#include <array>
#include <memory>

class QBoxLayout;
class QLabel;
namespace ctl {
class StdBout;
class StdSais;
} // namespace ctl
namespace dao {
class Recordset;
}

// What tells one third-party record form from another.
struct DefinitionFicheTiers {
    QString titre;            // caption before " [Créer]"...
    QString titreMessages;    // title of the mandatory-field messages
    QString table;
    QString typeListe;
    QString element;          // the word of the deletion question
    QString titreImpression;
    QString edition;
    QString supplement;       // title of the extra-fields window
    QString note;             // the note's title starts "Note [" + this + " "
    int droitSaisie = 0;
    int droitSuppression = 0;
    int droitImpression = 0;
    int aideChamps = 0;
    int aideSuppression = 0;
    int aideImpression = 0;
    int largeurCode = 8;
    int champNom = 2;
    int dernierChamp = 0;     // Enter there saves
    QString messageCode = QStringLiteral("!#La zone \"Code\" doit être renseignée !");
    QString messageNom = QStringLiteral("!#La zone \"Nom\" doit être renseignée !");
    QString questionRemplace = QStringLiteral(
        "?#Ce code correspond à une fiche existante.@@Souhaitez-vous remplacer cette fiche ?");
    QString titreRemplace = QStringLiteral("Code existant");
    QString boutonsRemplace = QStringLiteral("&Remplacer;+-&Annuler");
    bool fermeSansDroit = false;  // refused deletion or print rights close the form
    int champCompte = -1;         // the accounting account, checked with the accounting link
    QString etiquetteChargement;  // error tag of the load
};

// The life cycle the customer, supplier and employee record forms share:
// opened for one code or driven by their list (create, modify, copy,
// delete, print, moves), shown, checked and saved the same way, with the
// same keys. The form of each file gives its fields and their rules.
class FicheTiers : public QWidget, public lists::ListOwner, public RecordForm, public lists::ListFollower {
    Q_OBJECT
public:
    ~FicheTiers() override;

    // Op 0 creates the code, 1 modifies it.
    void CodeAGerer(const QVariant& Code, int Op) override;
    QWidget* fenetre() const override { return const_cast<FicheTiers*>(this); }
    void FromZUVListe(lists::frmZUVListe* F, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }
    Q_INVOKABLE void ModifUtil() { modifie_ = true; }
    Q_INVOKABLE void Bouton_Click(int Index);
    Q_INVOKABLE void PRECSUIV_CLICK(int Index);

    QVector<ctl::StdSais*> Saisie;
    std::array<ctl::StdBout*, 3> Bouton{};
    std::array<ctl::StdBout*, 2> PrecSuiv{};
    ctl::StdBout* Note = nullptr;

    frmSupplement* formeSupplement() const { return supplement_; }
    bool modifie() const { return modifie_; }
    bool modeModification() const { return modeModif_; }

protected:
    FicheTiers(DefinitionFicheTiers definition, int champs, QWidget* parent);

    // Builds field `index`; the subclass places it.
    ctl::StdSais* creeChamp(int index, const QString& format, int type);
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
    virtual QString texteEtat(int index) const;
    // A key of the form's own; true when taken.
    virtual bool toucheFiche(int key, int shift) { Q_UNUSED(key); Q_UNUSED(shift); return false; }
    // A list other than the form's own answered.
    virtual void retourListe(lists::frmZUVListe* F, const QString& TypeListe, int indexBouton)
    {
        Q_UNUSED(F); Q_UNUSED(TypeListe); Q_UNUSED(indexBouton);
    }

    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    // The account field left: checked, and created if missing, in the
    // accounting, unless the focus goes to a button that saves.
    bool quitteCompte();
    bool verifieCompte();
    // The payment mode typed in `champ` (or `valeur`, chosen in a list), its
    // name shown in `libelle`.
    bool verifieModeReglement(int champ, QLabel* libelle, int mode, const QVariant& valeur = QVariant());
    // Title of the messages and error tags: the form's caption when not given.
    QString titreMessages() const
    {
        return definition_.titreMessages.isEmpty() ? windowTitle() : definition_.titreMessages;
    }

    // Unloads from the subclass's destructor, while its part still stands.
    void detruit();
    // Refuses an edit: the field gets back its value on entry and the focus.
    void refuse(int index);
    template <class Body>
    void guard(const char* tag, Body&& body)
    {
        if (!handleErrors([&] { return titreMessages() + QLatin1String(tag); }, std::forward<Body>(body)))
            unload();
    }

    const DefinitionFicheTiers definition_;
    std::unique_ptr<dao::Recordset> table_;
    QPointer<frmSupplement> supplement_;
    int dernierSupplement_ = -1;
    bool loaded_ = false;
    bool modeModif_ = false;
    bool copie_ = false;
    bool viaCodeAGerer_ = false;
    bool chargement_ = false;
    bool modifie_ = false;
    bool compteVerifie_ = false;
    bool unloading_ = false;
    bool enregistrement_ = false;
    bool parClavier_ = false;  // a key is pressing a button
    int champActif_ = -1;
    QString texteFocus_;
    QString note_;

private:
    enum Operation { Affiche = 2, Enregistre = 3, Copie = 4 };
    bool charge();
    void unload();
    void setMode(const QString& suffixe);
    bool TraiteFiche(Operation op, const QString& code);
    void afficheVide(const QString& code);
    bool enregistre(bool depuisValider);
    bool verifieObligatoires();
    void apresEnregistrement(bool depuisValider);
    void champEntre(int index);
    void noteFocus();
    void champChange(int index);
    bool champQuitte(int index);
    void ouvreNote();
    void premierCodeLibre();
};
