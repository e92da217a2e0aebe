#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

// Our stand-in for the automation objects of the accounting editions
// ("RURUVEVI.ClsProjet", "ZUROZIZU.ClsProjet"). Each dossier is a folder
// of the product's accounting folder holding a database "Compta.mdb" of
// accounts, journals and analytic posts, and the dossier's name in
// "Nom.txt".
namespace accountingprogram {

// The accounting folder of a product; an empty folder uninstalls it.
void setProductFolder(const QString& product, const QString& folder);
QString productFolder(const QString& product);

// Every member call, in order ("LitCree 411000000", "vNom=Dupont",
// "Ecrit"): what the program was asked.
QStringList& callJournal();

// Creates a dossier of the product (tests and demonstration data).
void createDossier(const QString& product, const QString& code, const QString& name);

// Accounts (`Cls_Cmpt`), journals (`Cls_Jou`) or analytic posts (`Cls_Ana`)
// of the open dossier.
class SousObjet {
public:
    SousObjet(QString nomDb, QString table, QString cle, QMap<QString, QString> colonnes);

    bool Existe(const QString& code);
    // Reads the record, or prepares a new one with that code.
    bool LitCree(const QString& code);
    bool Ecrit();
    void set(const QString& propriete, const QVariant& valeur);
    QVariant get(const QString& propriete) const;

    QString MesErreur;
    QString ZuvListeSql;
    QString NomDb;

private:
    QString table_;
    QString cle_;
    QMap<QString, QString> colonnes_; // property -> column
    QMap<QString, QVariant> valeurs_;
    QString code_;
};

class ClsProjet {
public:
    explicit ClsProjet(const QString& product);
    ~ClsProjet();

    QString Dossier;
    QString RepertDossier;
    QString RepertExe;
    QString TitleExe;
    QString MesErreur;
    QString AppClient;
    QString AppClientRepert;
    QString Utilisateur;
    QString UtilisateurMachine;
    QString MotdePasse;

    bool DossierOuvre(const QString& dossier);
    void DossierFerme();
    // Entries "code name" separated by the character 255.
    QString dossierliste() const;
    // "" when this workstation may work in the dossier.
    QString AjouteTacheCompta();
    void EnleveTacheCompta();

    SousObjet* Cls_Cmpt() { return comptes_.get(); }
    SousObjet* Cls_Jou() { return journaux_.get(); }
    SousObjet* Cls_Ana() { return analytique_.get(); }

private:
    QString product_;
    std::unique_ptr<SousObjet> comptes_;
    std::unique_ptr<SousObjet> journaux_;
    std::unique_ptr<SousObjet> analytique_;
};

// The object of a class name; none when the product is not installed.
std::unique_ptr<ClsProjet> CreateObject(const QString& className);

} // namespace accountingprogram
