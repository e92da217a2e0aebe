/*
 * Drives an accounting edition through one automation object kept for the whole process.
 * ChargeModuleCompta creates it, DossierOuvreCompta opens a dossier on it, and verifieLogiciel
 * does both and records the outcome in the shared link state. OuvreLienCompta opens nothing: it
 * tests that product, object and dossier are all present, and the sub-object and launch functions
 * rely on it before using the object. FermeLienCompta destroys the object, after which loading
 * must start again.
 */
#include "links/accounting/LienEdition.h"

#include "core/messages/AfficheMessage.h"
#include "core/settings/Parametres.h"
#include "core/taskfile/TaskContext.h"
#include "links/accounting/LienCompta.h"
#include "links/accounting/PremiereVersion.h"
#include "platform/accounting/ClsProjet.h"
#include "platform/accounting/RunningWindows.h"
#include "platform/files/Paths.h"
#include "security/rights/Rights.h"

#include <QCoreApplication>
#include <QProcess>

namespace accounting {

namespace {

// The fixed machine user the editions know this program by.
const QString kUtilisateurMachine = QStringLiteral("VLMRT1");

// Sole owner of the automation object; empty before the first successful creation and again after
// FermeLienCompta.
std::unique_ptr<accountingprogram::ClsProjet>& objet()
{
    static std::unique_ptr<accountingprogram::ClsProjet> o;
    return o;
}

// The default starter detaches the program, so the call returns without waiting for it to end, and
// it ignores the activation flag.
Lanceur& lanceur()
{
    static Lanceur l = [](const QString& programme, const QStringList& arguments, bool) {
        return QProcess::startDetached(programme, arguments);
    };
    return l;
}

bool edition()
{
    const QString p = lienCompta().produit;
    return p == QLatin1String("RURUVEVI") || p == QLatin1String("ZUROZIZU");
}

const QString kRenvoi = QStringLiteral("Cf Option Initialisations/Renseignements Généraux");

// Shared path of the three Cree functions, which differ just in the member called. The task is
// registered before the sub-object is fetched; an empty text from AjouteTacheCompta means
// accepted. On a refusal the caller gets null, for which LibereTacheCompta removes no task.
accountingprogram::SousObjet* sousObjet(accountingprogram::SousObjet* (accountingprogram::ClsProjet::*membre)())
{
    if (!OuvreLienCompta(true))
        return nullptr;
    const QString refus = objet()->AjouteTacheCompta();
    if (!refus.isEmpty()) {
        AfficheMessage(QStringLiteral("!#") + refus, QStringLiteral("Liaison comptable"));
        return nullptr;
    }
    return (objet().get()->*membre)();
}

} // namespace

// The pointer is borrowed: null before loading, and dangling once FermeLienCompta has run, so
// callers should not keep it.
accountingprogram::ClsProjet* objetCompta()
{
    return objet().get();
}

bool ChargeModuleCompta(const RechercheExe& recherche)
{
    if (!edition())
        return false;
    // An object already created is reused, so later calls neither search again nor start the
    // program again.
    if (objet())
        return true;
    const QString produit = lienCompta().produit;
    // Where the installation keeps the program and its dossiers.
    const QString installe = LitParametre(QStringLiteral("Comptabilité"), produit);
    // The folder has to be known before CreateObject runs; with no stored setting it is not set
    // here.
    if (!installe.isEmpty())
        accountingprogram::setProductFolder(produit, files::folderText(installe));
    objet() = accountingprogram::CreateObject(produit + QStringLiteral(".ClsProjet"));
    if (!objet()) {
        // Without a search function there is nothing to offer the user, so the message is a plain
        // notice.
        if (!recherche) {
            AfficheMessage(QStringLiteral("!#Le module comptabilité n'a pas été trouvé@")
                               + QStringLiteral("Veuillez procéder à son installation (ou à sa réinstallation)."),
                           QStringLiteral("Dossier comptabilité"));
            return false;
        }
        const int reponse = AfficheMessage(QStringLiteral("?#Le logiciel de comptabilité n'a pas été trouvé.@")
                                               + QStringLiteral("Souhaitez-vous indiquer manuellement la localisation @de ce logiciel (")
                                               + produit + QStringLiteral(".EXE) ?"),
                                           QStringLiteral("Logiciel comptable non trouvé"), QStringLiteral("&Oui;+-&Non"));
        // Answer 1 starts the caller's search. A successful search leads to one more creation
        // attempt, and a second failure returns false with no further message.
        if (reponse != 1 || !recherche(produit))
            return false;
        objet() = accountingprogram::CreateObject(produit + QStringLiteral(".ClsProjet"));
        if (!objet())
            return false;
    }
    const QString poste = QStringLiteral("Poste : ") + taskContext().identity;
    if (settingIsTrue(LitParametre(poste, QStringLiteral("Comptabilite"))))
        LanceComptaDossier(false);
    return true;
}

bool DossierOuvreCompta(const QString& dossier)
{
    if (!objet())
        return false;
    if (dossier.isEmpty())
        return false;
    accountingprogram::ClsProjet& o = *objet();
    // The identity and password are put on the object before DossierOuvre, which is called with
    // the dossier name alone. A missing object or an empty name has already returned false without
    // a message.
    o.AppClient = QCoreApplication::applicationName();
    o.AppClientRepert = QCoreApplication::applicationDirPath();
    o.Utilisateur = security::rightsState().userName;
    o.UtilisateurMachine = kUtilisateurMachine;
    o.MotdePasse = security::rightsState().password;
    if (o.DossierOuvre(dossier))
        return true;
    AfficheMessage(QStringLiteral("!#") + o.MesErreur, QStringLiteral("Lien Comptable"));
    return false;
}

bool verifieLogiciel()
{
    LienCompta& l = lienCompta();
    if (edition()) {
        // Cleared first, so that a failed load leaves the link inactive.
        l.actif = false;
        if (!ChargeModuleCompta())
            return false;
        // A dossier that already matches the settings stays open. Another one is closed before the
        // wanted one is opened.
        if (objet()->Dossier != l.socCompta) {
            if (!objet()->Dossier.isEmpty())
                objet()->DossierFerme();
            DossierOuvreCompta(l.socCompta);
        }
        // The object's own Dossier decides, not the result of the opening call above.
        l.actif = !objet()->Dossier.isEmpty();
        return l.actif;
    }
    return false;
}

bool OuvreLienCompta(bool afficher)
{
    // The checks run from definition to object to dossier, so the first failure gives the message
    // and Dossier is never read on a null object. The same checks run when afficher is false, but
    // silently.
    QString message;
    if (!edition())
        message = QStringLiteral("!#Le lien avec le module comptabilité n'a pas été défini@") + kRenvoi;
    else if (!objet())
        message = QStringLiteral("!#Le lien avec le module comptabilité n'a pu être établi@")
                  + QStringLiteral("Vérifier les définitions du lien comptable : @") + kRenvoi;
    else if (objet()->Dossier.isEmpty())
        message = QStringLiteral("!#Le dossier comptable n'a pu être ouvert@")
                  + QStringLiteral("Vérifier les définitions du lien comptable : @") + kRenvoi;
    if (message.isEmpty())
        return true;
    if (afficher)
        AfficheMessage(message, QStringLiteral("Comptabilité"));
    return false;
}

// Closes the dossier on request but keeps the object, unlike FermeLienCompta, so another dossier
// can be opened without a new creation.
void LibereLienCompta(bool fermeDossier)
{
    if (objet() && fermeDossier)
        objet()->DossierFerme();
}

void FermeLienCompta()
{
    objet().reset();
    lienCompta().actif = false;
}

QString RepertoireDossierCompta()
{
    // The silent check guarantees an object here; without an open dossier the result is empty.
    return OuvreLienCompta(false) ? objet()->RepertDossier : QString();
}

QStringList ListeDossiersEdition()
{
    if (!objet())
        return {};
    // Character 255 separates the entries. Empty pieces, such as one after a final separator, are
    // dropped.
    return objet()->dossierliste().split(QChar(255), Qt::SkipEmptyParts);
}

accountingprogram::SousObjet* CreeCompteCompta()
{
    return sousObjet(&accountingprogram::ClsProjet::Cls_Cmpt);
}

accountingprogram::SousObjet* CreeJournalCompta()
{
    return sousObjet(&accountingprogram::ClsProjet::Cls_Jou);
}

accountingprogram::SousObjet* CreePosteAnaCompta()
{
    return sousObjet(&accountingprogram::ClsProjet::Cls_Ana);
}

// The caller's pointer is cleared through the reference, so a second call does not remove another
// task. It is cleared even if the main object is already gone.
void LibereTacheCompta(accountingprogram::SousObjet*& o)
{
    if (o && objet())
        objet()->EnleveTacheCompta();
    o = nullptr;
}

bool ecritCompteEdition(accountingprogram::SousObjet& c, const FicheCompte& f, const QString& titre)
{
    c.LitCree(f.compte);
    const std::pair<const char*, QString> valeurs[] = {
        {"vCompte", f.compte},      {"vNom", f.nom.isEmpty() ? QStringLiteral("Libellé à définir") : f.nom},
        {"vTAdr1", f.adresse1},     {"vTAdr2", f.adresse2}, {"vTCp", f.codePostal}, {"vTVille", f.ville},
        {"vTPays", f.pays},         {"vTTel", f.telephone}, {"vTFax", f.fax},       {"vTCivi", f.civilite},
        {"vTInter", f.interlocuteur}, {"vTEmail", f.email}, {"vTIdent", f.identifiant},
        {"vTCodeGest", f.codeGestion}, {"vTCodeRgl", f.codeReglement}, {"vTDomi", f.domiciliation},
        {"vNote", f.note},
    };
    // Empty values are sent too, except the name, which has its replacement text.
    for (const auto& [propriete, valeur] : valeurs)
        c.set(QString::fromLatin1(propriete), valeur);
    if (!f.tva.isNull())
        c.set(QStringLiteral("vTva"), f.tva);
    if (c.Ecrit())
        return true;
    AfficheMessage(QStringLiteral("!#") + c.MesErreur, titre);
    return false;
}

QStringList argumentsCompta(const QString& poste, const QString& dossier, const QString& utilisateur)
{
    // The second argument joins dossier and user without a space: "Soc03" and "ann" give
    // "/DerSoc:Soc03/UTIMOT:ann".
    return {QStringLiteral("/Uti:") + poste, QStringLiteral("/DerSoc:") + dossier + QStringLiteral("/UTIMOT:") + utilisateur};
}

void setLanceur(Lanceur l)
{
    // An empty function restores the detached start, so lanceur() can be called without a test.
    lanceur() = l ? std::move(l) : Lanceur([](const QString& programme, const QStringList& arguments, bool) {
        return QProcess::startDetached(programme, arguments);
    });
}

} // namespace accounting

bool LanceComptaDossier(bool activer, const QString& nomExe)
{
    using namespace accounting;
    if (!OuvreLienCompta(false)) {
        AfficheMessage(QStringLiteral("!#Le lien avec la comptablilité n'est pas actif.")
                           + QStringLiteral("@Veuillez installer la comptabilité,")
                           + QStringLiteral("puis indiquer @dans les renseignements généraux avec quel@dossier vous travaillez."),
                       QStringLiteral("Liaison comptable"));
        return false;
    }
    accountingprogram::ClsProjet& o = *objetCompta();
    // If no window comes forward, the code goes on to start the program.
    if (activer && accountingprogram::bringToFront(o.TitleExe))
        return true;
    const QString nom = nomExe.isEmpty() ? lienCompta().produit : nomExe;
    QString dossier = o.RepertExe;
    // A folder "C:/Cpta" and the name "RURUVEVI" give "C:/Cpta/RURUVEVI.Exe". An empty folder
    // stays empty, leaving just the file name.
    if (!dossier.isEmpty() && !dossier.endsWith(QLatin1Char('/')))
        dossier += QLatin1Char('/');
    return lanceur()(dossier + nom + QStringLiteral(".Exe"),
                     argumentsCompta(taskContext().identity, o.Dossier, security::rightsState().userName), activer);
}

void LanceCompta()
{
    // Checked here first so that the menu shows its own text instead of the one in
    // LanceComptaDossier.
    if (!accounting::OuvreLienCompta(false)) {
        AfficheMessage(QStringLiteral("i#Le lien avec la comptabilité n'est pas actif.")
                           + QStringLiteral("@@Veuillez installer le logiciel ZUVKYB Comptabilité, puis")
                           + QStringLiteral("@indiquer dans le menu initialisation avec quel dossier")
                           + QStringLiteral("@vous souhaitez travailler."),
                       QStringLiteral("Accès à ZUVKYB Comptabilité"));
        return;
    }
    LanceComptaDossier(true);
}
