/*
 * Loads the finance program's project object, opens, renames, closes or deletes its dossier, and
 * starts the program itself. The functions share the state returned by etatFinancier: lien must be
 * true before the object can be created, and the object must exist before a dossier is opened.
 * InitialiseLienFinancier follows that order at company opening. The makers of due-date and
 * payment objects are kept in step with the dossier: installed after a successful opening or
 * renaming, removed on closing, release, deletion or a failed opening.
 */
#include "links/finance/ModuleFinancier.h"

#include "company/files/DataDirectory.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/settings/Parametres.h"
#include "core/taskfile/Postes.h"
#include "core/tables/LockedWrite.h"
#include "links/finance/FinanceAdapters.h"
#include "links/finance/LienFinancierState.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/finance/FinanceDossierStore.h"
#include "platform/finance/FinanceProgramLauncher.h"
#include "platform/files/Paths.h"
#include "security/rights/Rights.h"

#include <QDir>

namespace financelink {

namespace {
const QString kReferToSettings = QStringLiteral("@Cf Option Initialisations/Renseignements Généraux");

// Open means that the project object exists and carries a dossier name; lien is not looked at
// here.
bool dossierOuvert()
{
    const EtatFinancier& e = etatFinancier();
    return e.objet && !e.objet->Dossier.isEmpty();
}

// The status text lasts while the operation runs.
struct Etat {
    explicit Etat(const QString& texte) { AfficheEtat(texte); }
    ~Etat() { AfficheEtat(QString()); }
    Etat(const Etat&) = delete;
    Etat& operator=(const Etat&) = delete;
};

void prepareProgramme()
{
    // A path already set is kept, so the default in the program folder applies only when none is
    // known.
    if (finance::programPath().isEmpty())
        finance::setProgramPath(QDir(company::programFolder()).filePath(QStringLiteral("zuvfinancier")));
}

// A workstation that keeps the finance program running starts it with the
// link; it has no dossier to show yet.
void demarreEnFond()
{
    if (!settingIsTrue(LitParametre(QStringLiteral("Poste : ") + currentStationNumber(), QStringLiteral("Financier"))))
        return;
    prepareProgramme();
    finance::lanceProgramme({QStringLiteral("/Uti:") + dao::WorkstationName()}, QString());
}
} // namespace

void LitRepertoireFinancier()
{
    const QString dossiers = LitParametre(kSectionFinancier, kCleRepertoire).trimmed();
    if (!dossiers.isEmpty())
        finance::setDossiersFolder(files::nativePath(dossiers));
}

bool ChargeModuleFinancier(const RechercheExe& invocationRechercheExe)
{
    EtatFinancier& e = etatFinancier();
    if (!e.lien)
        return false;
    Etat etat(QStringLiteral("Etablissement du lien financier..."));
    // Remembers whether the object was there before, so that the background start below happens
    // when it is first created and not on repeated calls.
    const bool existait = e.objet != nullptr;
    // Creation is tried again after the user has located the program. The loop ends when the
    // object is made, when no search function was given, when the user declines, or when the
    // search itself returns false.
    while (!e.objet) {
        e.objet = finance::ClsProjet::Cree(e.produit + QStringLiteral(".ClsProjet"));
        if (e.objet)
            break;
        if (!invocationRechercheExe) {
            AfficheMessage(QStringLiteral("!#Le module financier n'a pas été trouvé@Veuillez procéder à son "
                                          "installation (ou à sa réinstallation)."),
                           QStringLiteral("Dossier financier"));
            return false;
        }
        const int choix = AfficheMessage(QStringLiteral("?#Le module financier n'a pas été trouvé.@") +
                                             QStringLiteral("Souhaitez-vous indiquer manuellement la localisation "
                                                            "@de ce logiciel (") +
                                             e.produit + QStringLiteral(".EXE) ?"),
                                         QStringLiteral("Dossier financier"), QStringLiteral("&Oui;+-&Non"));
        if (choix != 1 || !invocationRechercheExe())
            return false;
    }
    if (!existait)
        demarreEnFond();
    return true;
}

bool OuvreLienFinancier(bool afficher)
{
    const EtatFinancier& e = etatFinancier();
    if (dossierOuvert())
        return true;
    // The texts follow the order in which the link is built: link off, object missing, dossier not
    // open. The first stage that fails is the one reported.
    if (afficher) {
        QString texte;
        if (!e.lien)
            texte = QStringLiteral("!#Le lien avec le module financier n'a pas été défini") + kReferToSettings;
        else if (!e.objet)
            texte = QStringLiteral("!#Le lien avec le module financier n'a pu être établi@Vérifier les définitions "
                                   "du lien financier : ") + kReferToSettings;
        else
            texte = QStringLiteral("!#Le dossier financier n'a pu être ouvert@Vérifier les définitions du lien "
                                   "financier : ") + kReferToSettings;
        AfficheMessage(texte, QStringLiteral("Financier"));
    }
    return false;
}

bool OuvreDossierFinancier(const QString& dossier)
{
    EtatFinancier& e = etatFinancier();
    if (!e.objet)
        return false;
    Etat etat(QStringLiteral("Ouverture du dossier financier"));
    finance::ClsProjet& p = *e.objet;
    p.AppClient = tables::applicationTitle();
    p.AppClientRepert = QString();
    p.Utilisateur = security::rightsState().userName;
    p.UtilisateurMachine = dao::WorkstationName();
    p.MotdePasse = security::rightsState().password;
    p.MultiDevise = false;
    if (!p.DossierOuvre(dossier)) {
        e.erreur = p.MesErreur;
        AfficheMessage(QStringLiteral("!#") + p.MesErreur, QStringLiteral("Lien Financier"));
        // Without this the makers of a dossier opened earlier would go on serving the documents.
        installeObjetsFinanciers({});
        return false;
    }
    installeObjetsFinanciers(p.Dossier);
    return true;
}

void FermeDossierFinancier()
{
    // The makers go first, so that no new object is made on a dossier being closed; with no
    // project object this is all that happens.
    installeObjetsFinanciers({});
    if (etatFinancier().objet) {
        Etat etat(QStringLiteral("Fermeture du dossier financier"));
        etatFinancier().objet->DossierFerme();
    }
}

bool ModifieDossierFinancier(const QString& nouveau)
{
    EtatFinancier& e = etatFinancier();
    if (!e.objet)
        return false;
    Etat etat(QStringLiteral("Modifie dossier financier"));
    if (!e.objet->DossierRenomme(nouveau)) {
        AfficheMessage(QStringLiteral("!#") + e.objet->MesErreur, QStringLiteral("Lien Financier"));
        return false;
    }
    // The makers hold the old dossier name by value and must be replaced with ones holding the new
    // name; after a failed renaming they are left as they were.
    installeObjetsFinanciers(e.objet->Dossier);
    return true;
}

bool SupprimeDossierFinancier()
{
    EtatFinancier& e = etatFinancier();
    // An application that is not the dossier's master closes it and reports success, so a company
    // can be deleted without deleting a finance dossier that belongs to another application. The
    // same path serves when no dossier is open.
    if (!(EstApplicationMaitre() && dossierOuvert())) {
        Etat etat(QStringLiteral("Ferme Dossier Financier"));
        FermeDossierFinancier();
        return true;
    }
    Etat etat(QStringLiteral("Supprime Dossier Financier"));
    installeObjetsFinanciers({});
    if (e.objet->DossierSupprime())
        return true;
    AfficheMessage(e.objet->MesErreur.isEmpty() ? QStringLiteral("!#Impossible de supprimer le dossier financier.")
                                                 : QStringLiteral("!#") + e.objet->MesErreur,
                   QStringLiteral("Dossier financier"));
    return false;
}

bool EstApplicationMaitre()
{
    const EtatFinancier& e = etatFinancier();
    // The names are compared in upper case, so a difference in case does not cost the application
    // its master role.
    return e.lien && dossierOuvert() &&
           e.objet->AppMaitre.toUpper() == tables::applicationTitle().toUpper();
}

void DonneRaisonSocialeFinancier(const QString& raisonSociale)
{
    if (dossierOuvert())
        etatFinancier().objet->DossierLetRaisonSociale(raisonSociale);
}

void LibereModuleFinancier()
{
    installeObjetsFinanciers({});
    // The lien flag is left unchanged here, so the module can be loaded again while the link is
    // on; company closing clears it separately.
    etatFinancier().objet.reset();
}

bool LanceFinancier()
{
    const EtatFinancier& e = etatFinancier();
    if (!e.lien || !dossierOuvert()) {
        AfficheMessage(QStringLiteral("i#Le lien avec le financier n'est pas actif.") +
                           QStringLiteral("@@Veuillez installer le logiciel ZUVKYB Financier,") +
                           QStringLiteral("@puis indiquer dans le menu initialisation avec") +
                           QStringLiteral("@quel dossier vous souhaitez travailler."),
                       QStringLiteral("Accès à ZUVKYB Financier"));
        return false;
    }
    Etat etat(QStringLiteral("Veuillez patienter ..."));
    const QStringList arguments{QStringLiteral("/Uti:") + dao::WorkstationName(),
                                QStringLiteral("/DerSoc:") + e.objet->Dossier,
                                QStringLiteral("/UTIMOT:") + security::rightsState().userName};
    prepareProgramme();
    return finance::lanceProgramme(arguments, security::rightsState().password);
}

QStringList DossiersFinanciers()
{
    const EtatFinancier& e = etatFinancier();
    if (!e.objet)
        return {};
    Etat etat(QStringLiteral("Recherche des dossiers financiers"));
    return e.objet->dossierliste();
}

void InitialiseLienFinancier(dao::Database& db)
{
    LitRepertoireFinancier();
    EtatFinancier& e = etatFinancier();
    auto rs = db.OpenRecordset(QStringLiteral("DefSteFinancier"));
    if (rs->Eof()) {
        rs->AddNew();
        (*rs)["Lien"] = false;
        rs->Update();
        // Reopened so that the fields below are read from the row just added, whose link is off.
        rs = db.OpenRecordset(QStringLiteral("DefSteFinancier"));
    }
    e.lien = (*rs)["Lien"].Value().toBool();
    const QString dossier = (*rs)["Dossier"].Value().toString();
    // With the link off, an object left from before is released along with its makers.
    if (!e.lien) {
        LibereModuleFinancier();
        return;
    }
    // No search function is passed, so a missing program gives a message without the question. An
    // empty dossier code leaves the module loaded with no dossier opened.
    if (ChargeModuleFinancier() && !dossier.isEmpty())
        OuvreDossierFinancier(dossier);
}

} // namespace financelink
