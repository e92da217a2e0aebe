#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace accountingprogram {
class ClsProjet;
class SousObjet;
} // namespace accountingprogram

namespace accounting {
struct FicheCompte;
}

// The automation object of an accounting edition, from the first
// `ChargeModuleCompta` to `FermeLienCompta`.
namespace accounting {

accountingprogram::ClsProjet* objetCompta();

// Asked when the object cannot be created and a caller form is given: the
// caller's search for the program; true when found (the creation is then
// tried again).
using RechercheExe = std::function<bool(const QString& produit)>;
bool ChargeModuleCompta(const RechercheExe& recherche = {});
bool DossierOuvreCompta(const QString& dossier);
// The link checked against the program with the dossier of the settings;
// the shared state's flag is set.
bool verifieLogiciel();
bool OuvreLienCompta(bool afficher = false);
void LibereLienCompta(bool fermeDossier);
void FermeLienCompta();
QString RepertoireDossierCompta();
// The dossiers: "code name" entries of `dossierliste`.
QStringList ListeDossiersEdition();

// Sub-objects for a form that may create records; none when refused (the
// refusal was shown).
accountingprogram::SousObjet* CreeCompteCompta();
accountingprogram::SousObjet* CreeJournalCompta();
accountingprogram::SousObjet* CreePosteAnaCompta();
void LibereTacheCompta(accountingprogram::SousObjet*& objet);

// Writes an account through the accounts object: `LitCree`, its
// properties (`vTva` only with a rate; an empty name becomes "Libellé à
// définir"), `Ecrit`. False with the program's error shown under `titre`.
bool ecritCompteEdition(accountingprogram::SousObjet& comptes, const FicheCompte& fiche, const QString& titre);

// The command line of the accounting program. The password is not on it:
// the program has it through `MotdePasse` of the open dossier.
QStringList argumentsCompta(const QString& poste, const QString& dossier, const QString& utilisateur);
// Starts a program; replaced by tests.
using Lanceur = std::function<bool(const QString& programme, const QStringList& arguments, bool activer)>;
void setLanceur(Lanceur lanceur);

} // namespace accounting

// Starts the accounting program on the open dossier, or brings it forward.
bool LanceComptaDossier(bool activer, const QString& nomExe = QString());
// The menu entry.
void LanceCompta();
