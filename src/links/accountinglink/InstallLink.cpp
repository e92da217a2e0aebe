/*
 * Connects the company screens to the accounting program by filling the accountingLink() callbacks
 * with functions that check, list and create accounts, journals and analytic posts. An edition is
 * reached through the objects of objetCompta(), the first version through its own database. A
 * check returns true to accept the entry; when the code is unknown it offers to create it, asks
 * for a name and writes the record. Checks and lists first test the shared actif flag, which
 * verifie() sets itself for the first version, and fermeTout() closes the link together with the
 * company.
 */
#include "links/accountinglink/InstallLink.h"

#include "company/services/AccountingLink.h"
#include "company/services/CompanyServices.h"
#include "core/messages/AfficheMessage.h"
#include "links/accounting/LienCompta.h"
#include "links/accounting/LienEdition.h"
#include "links/accounting/PremiereVersion.h"
#include "links/accounting/TypesJournaux.h"
#include "links/accountinglink/frmCreation.h"
#include "lists/choice/frmListe.h"
#include "lists/window/InitialiseListe.h"
#include "lists/window/ListOwner.h"
#include "platform/accounting/ClsProjet.h"
#include "platform/runtime/RuntimeError.h"

#include <QFileInfo>
#include <QWidget>

namespace accounting {

namespace {

// No "&Créer" button: nothing behind the lists could answer it, and a
// button that does nothing tells the user creation happened.
const QString kBoutons = QStringLiteral("1,&Fermer,Ech,27;0,&Valider,Ent,13");

bool edition()
{
    const QString p = lienCompta().produit;
    return p == QLatin1String("RURUVEVI") || p == QLatin1String("ZUROZIZU");
}

bool premiereVersion()
{
    return lienCompta().produit == QLatin1String("COMPTA");
}

// The first version's company held open for the length of a check.
class SocieteOuverte {
public:
    SocieteOuverte() : ouverte_(VerifieSocieteCompta(0)) {}
    ~SocieteOuverte()
    {
        // A failed opening did not raise the use count, so closing here would take away a use held
        // elsewhere.
        if (ouverte_)
            VerifieSocieteCompta(1);
    }
    bool ouverte() const { return ouverte_; }

private:
    bool ouverte_;
};

// A check of the first version, run while its accounting company is open;
// with no first version there is nothing to check.
template <class Check>
bool avecSociete(Check check)
{
    if (!premiereVersion())
        return true;
    SocieteOuverte societe;
    // VerifieSocieteCompta has already told the user why, so the failure only refuses the entry.
    if (!societe.ouverte())
        return false;
    return check();
}

// Climbs from the object to the first widget among itself and its ancestors, and gives that
// widget's top-level window to serve as a dialog's parent. The object may be no widget itself; the
// result is null when no ancestor is one.
QWidget* fenetre(QObject* o)
{
    while (o && !o->isWidgetType())
        o = o->parent();
    return o ? static_cast<QWidget*>(o)->window() : nullptr;
}

// The name validated in the dialog, or none.
bool demandeNom(frmCreation& dialogue, const QString& code, QString& nom)
{
    dialogue.InitLocales(code, nom);
    if (!dialogue.execute())
        return false;
    // The code field is read-only, so the code that comes back is dropped. nom is changed only on
    // validation.
    QString c;
    dialogue.GetLocales(c, nom);
    return true;
}

bool veutCreer(const QString& texte)
{
    return AfficheMessage(texte, QStringLiteral("Création en comptabilité"), QStringLiteral("&Oui;+-&Non")) == 1;
}

// The account roots held in a format, without its parts "R", "S" and "F" in either case:
// "R;401;411" gives 401 and 411, "S" gives an empty list.
QStringList racines(const QString& format)
{
    QStringList r;
    for (const QString& part : format.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString p = part.trimmed();
        if (p.compare(QLatin1String("R"), Qt::CaseInsensitive) != 0 && p.compare(QLatin1String("S"), Qt::CaseInsensitive) != 0
            && p.compare(QLatin1String("F"), Qt::CaseInsensitive) != 0)
            r << p;
    }
    return r;
}

// True lets the entry stand: link off, empty account, no account object to ask, account found or
// just created. False comes from a refusal, a cancelled dialog or a failed creation. libelle is
// only the name proposed in the dialog.
bool controleCompte(QObject* champ, const QString& compte, const QString& libelle)
{
    if (!lienCompta().actif || compte.isEmpty())
        return true;
    // tiers stays false, so in the first version creeCompte writes the PlanCp row alone.
    FicheCompte fiche;
    fiche.compte = compte;
    fiche.nom = libelle;
    if (edition()) {
        accountingprogram::SousObjet* comptes = objetCompta() ? objetCompta()->Cls_Cmpt() : nullptr;
        if (!comptes || comptes->Existe(compte))
            return true;
        if (!veutCreer(QStringLiteral("?#Compte inexistant en comptabilité.@Souhaitez-vous le créer maintenant ? ")))
            return false;
        frmCreatCpt dialogue(fenetre(champ));
        if (!demandeNom(dialogue, compte, fiche.nom))
            return false;
        accountingprogram::SousObjet* tache = CreeCompteCompta();
        if (!tache)
            return false;
        // The result is kept in a variable because the task has to be released before returning,
        // whether the write succeeded or not.
        const bool ecrit = ecritCompteEdition(*tache, fiche, fenetre(champ) ? fenetre(champ)->windowTitle() : QString());
        LibereTacheCompta(tache);
        return ecrit;
    }
    // The lambda captures by reference, which holds because avecSociete runs it before returning.
    return avecSociete([&] {
        if (compteExiste(compte))
            return true;
        if (!veutCreer(QStringLiteral("?#Compte inexistant en comptabilité.@@Souhaitez-vous le créer maintenant ?")))
            return false;
        frmCreatCpt dialogue(fenetre(champ));
        if (!demandeNom(dialogue, compte, fiche.nom))
            return false;
        creeCompte(fiche);
        return true;
    });
}

// Analytic posts live only in the editions; the first version accepts any.
bool controlePosteAna(QObject* champ, const QString& code, const QString& libelle)
{
    if (!lienCompta().actif || code.isEmpty() || !edition())
        return true;
    accountingprogram::SousObjet* postes = objetCompta() ? objetCompta()->Cls_Ana() : nullptr;
    if (!postes || postes->Existe(code))
        return true;
    if (!veutCreer(QStringLiteral("?#Poste analytique inexistant en comptabilité.@Souhaitez-vous le créer maintenant ? ")))
        return false;
    frmCreatAnalytique dialogue(fenetre(champ));
    QString nom = libelle;
    if (!demandeNom(dialogue, code, nom))
        return false;
    accountingprogram::SousObjet* tache = CreePosteAnaCompta();
    if (!tache)
        return false;
    // Stays true when the post has appeared in the meantime: it exists, which is all the check
    // asks.
    bool ecrit = true;
    // Another workstation may have created it while the dialog was open.
    if (!tache->Existe(code)) {
        tache->LitCree(code);
        tache->set(QStringLiteral("vCode"), code);
        tache->set(QStringLiteral("vNom"), nom.isEmpty() ? QStringLiteral("Libellé à définir") : nom);
        ecrit = tache->Ecrit();
        // MesErreur is read from the task, so it has to be shown before LibereTacheCompta.
        if (!ecrit)
            AfficheMessage(QStringLiteral("!#") + tache->MesErreur,
                           fenetre(champ) ? fenetre(champ)->windowTitle() : QString());
    }
    LibereTacheCompta(tache);
    return ecrit;
}

// Tells the user and returns true when the types differ once grouped by TypeJournal: a "B" journal
// passes where "T" is expected, a "V" one does not where "A" is. With no expected type nothing is
// refused.
bool mauvaisType(const QString& code, const QString& trouve, const QString& attendu)
{
    if (attendu.isEmpty() || TypeJournal(trouve) == TypeJournal(attendu))
        return false;
    AfficheMessage(QStringLiteral("!#") + QStringLiteral("Le journal ") + code + QStringLiteral(" saisi n'est pas du bon type")
                       + QStringLiteral("@") + journalAttendu(attendu),
                   QStringLiteral("Journaux"));
    return true;
}

// nom is an output: it is emptied first, then filled with the name of the journal found or the one
// typed for its creation. The return value follows the same rule as in controleCompte, and a
// journal of the wrong type is refused as well.
bool controleJournal(QObject* champ, const QString& code, const QString& type, QString& nom)
{
    nom.clear();
    if (!lienCompta().actif || code.isEmpty())
        return true;
    if (edition()) {
        accountingprogram::SousObjet* journaux = objetCompta() ? objetCompta()->Cls_Jou() : nullptr;
        if (!journaux)
            return true;
        if (journaux->Existe(code)) {
            // VType and vNom are read from the object on which Existe has just found the code, so
            // the search has to come first.
            if (mauvaisType(code, journaux->get(QStringLiteral("VType")).toString(), type))
                return false;
            nom = journaux->get(QStringLiteral("vNom")).toString();
            return true;
        }
        if (!veutCreer(QStringLiteral("?#Journal inexistant en comptabilité.@Souhaitez-vous le créer maintenant ? ")))
            return false;
        frmCreatJou dialogue(fenetre(champ));
        if (!demandeNom(dialogue, code, nom))
            return false;
        accountingprogram::SousObjet* tache = CreeJournalCompta();
        if (!tache)
            return false;
        tache->LitCree(code);
        tache->set(QStringLiteral("vCode"), code);
        tache->set(QStringLiteral("vNom"), nom.isEmpty() ? QStringLiteral("Libellé à définir") : nom);
        tache->set(QStringLiteral("VType"), type.isEmpty() ? QStringLiteral("D") : type);
        if (type == QLatin1String("T"))
            tache->set(QStringLiteral("vCmpts"), QStringLiteral("512000000"));
        const bool ecrit = tache->Ecrit();
        if (!ecrit)
            AfficheMessage(QStringLiteral("!#") + tache->MesErreur, QStringLiteral("Journaux"));
        LibereTacheCompta(tache);
        return ecrit;
    }
    return avecSociete([&] {
        QString refus;
        // Runs before the search, so that a code such as "AC" is refused with a message instead of
        // being sought in a numeric key.
        if (!codeJournalAccepte(code, refus)) {
            AfficheMessage(refus, QStringLiteral("Liaison comptable"));
            return false;
        }
        const JournalCompta j = litJournal(code);
        if (j.trouve) {
            if (mauvaisType(code, j.type, type))
                return false;
            nom = j.nom;
            return true;
        }
        if (AfficheMessage(QStringLiteral("?#Journal inexistant en comptabilité.@@Souhaitez-vous le créer maintenant ?"),
                           QStringLiteral("Liaison comptable"), QStringLiteral("&Oui;+-&Non"))
            != 1)
            return false;
        frmCreatJou dialogue(fenetre(champ));
        if (!demandeNom(dialogue, code, nom))
            return false;
        creeJournal(code, nom, type);
        return true;
    });
}

// def is taken by value, so the owner and the buttons are added to a copy. feuille is null when
// the owner is no ListOwner.
void ouvreListe(QObject* owner, lists::DefListe def)
{
    def.feuille = dynamic_cast<lists::ListOwner*>(owner);
    def.boutons = kBoutons;
    lists::InitialiseListe(fenetre(owner), def);
}

void choisitCompte(QObject* owner, QObject*, const QString& format)
{
    if (!lienCompta().actif)
        return;
    const QStringList r = racines(format);
    // One Like test per root, joined by OR: "401;411" filters on 401* or 411* and the title ends
    // with " - Racines 401, 411". With no root the filter is empty and narrows nothing.
    QStringList filtres;
    for (const QString& racine : r)
        filtres << QStringLiteral("(PlanCp.Compte Like '") + racine + QStringLiteral("*')");
    const QString suffixe = r.isEmpty() ? QString()
                                        : QStringLiteral(" - Racine") + (r.size() > 1 ? QStringLiteral("s ") : QStringLiteral(" "))
                                              + r.join(QStringLiteral(", "));
    lists::DefListe def;
    def.wherePrincipal = filtres.join(QStringLiteral(" OR "));
    if (edition()) {
        accountingprogram::SousObjet* comptes = objetCompta() ? objetCompta()->Cls_Cmpt() : nullptr;
        if (!comptes)
            return;
        def.typeListe = QStringLiteral("COMPTA_CPT");
        def.databaseName = comptes->NomDb;
        def.sqlDefaut = comptes->ZuvListeSql;
        def.table = QStringLiteral("PlanCp");
        def.titre = QStringLiteral("Liste des comptes ") + suffixe;
    } else if (premiereVersion()) {
        def.typeListe = QStringLiteral("LIENCP");
        def.databaseName = cheminBaseCompta();
        def.sqlDefaut = QStringLiteral("SELECT PlanCp.Compte, PlanCp.Nom AS Libellé FROM [Plancp]");
        def.table = QStringLiteral("PlanCp");
        def.titre = QStringLiteral("Plan Comptable") + suffixe;
    } else {
        return;
    }
    ouvreListe(owner, def);
}

void choisitPosteAna(QObject* owner, QObject*)
{
    if (!lienCompta().actif || !edition())
        return;
    accountingprogram::SousObjet* postes = objetCompta() ? objetCompta()->Cls_Ana() : nullptr;
    if (!postes)
        return;
    lists::DefListe def;
    def.typeListe = QStringLiteral("COMPTA_ANA");
    def.databaseName = postes->NomDb;
    def.sqlDefaut = postes->ZuvListeSql;
    def.table = QStringLiteral("PosteAna");
    def.titre = QStringLiteral("Liste des postes analytiques");
    ouvreListe(owner, def);
}

void choisitJournal(QObject* owner, QObject*, const QString& type)
{
    if (!lienCompta().actif)
        return;
    lists::DefListe def;
    def.table = QStringLiteral("Journaux");
    if (edition()) {
        accountingprogram::SousObjet* journaux = objetCompta() ? objetCompta()->Cls_Jou() : nullptr;
        if (!journaux)
            return;
        def.typeListe = QStringLiteral("COMPTA_JOU");
        def.databaseName = journaux->NomDb;
        def.sqlDefaut = journaux->ZuvListeSql;
        def.titre = QStringLiteral("Liste des Journaux ");
        // The trailing star makes an empty type match any type filled in, so one filter serves
        // both cases.
        def.wherePrincipal = QStringLiteral("(Type Like '") + type + QStringLiteral("*') ");
    } else if (premiereVersion()) {
        // The list key carries the type: "V" gives CPTJOURNAV and a WHERE on that type. An empty
        // one gives CPTJOURNA, no WHERE and an extra Type column, since the rows can then differ
        // in type.
        def.typeListe = QStringLiteral("CPTJOURNA") + type;
        def.databaseName = cheminBaseCompta();
        def.sqlDefaut = QStringLiteral("SELECT Journaux.Code, Journaux.Nom AS Libellé")
                        + (type.isEmpty() ? QStringLiteral(",Journaux.Type") : QString()) + QStringLiteral(" FROM Journaux")
                        + (type.isEmpty() ? QString()
                                          : QStringLiteral(" WHERE Journaux.Type Like \"") + type + QStringLiteral("\""))
                        + QStringLiteral(" ORDER BY Journaux.Nom;");
        def.titre = QStringLiteral("Journaux comptables");
    } else {
        return;
    }
    ouvreListe(owner, def);
}

// The link checked with the settings: an edition's dossier, or the first
// version's company file.
bool verifie()
{
    LienCompta& l = lienCompta();
    if (edition())
        return verifieLogiciel();
    // Neither an edition nor the first version: with actif off, the checks accept what is typed
    // and the lists do not open.
    if (!premiereVersion()) {
        l.actif = false;
        return false;
    }
    // Released first: the settings may name another company.
    while (l.ouvertures > 0)
        VerifieSocieteCompta(1);
    const QString chemin = cheminBaseCompta();
    // The order of the tests matters: a missing path or file ends them without the message
    // VerifieSocieteCompta would show. On success its use is not given back here, so the database
    // and the slot stay held, and a later check only moves the count from 1 to 2 and back.
    l.actif = !chemin.isEmpty() && QFileInfo(chemin).isFile() && VerifieSocieteCompta(0);
    return l.actif;
}

QList<std::pair<QString, QString>> dossiers()
{
    QList<std::pair<QString, QString>> liste;
    if (!edition() || !ChargeModuleCompta())
        return liste;
    // The code ends at the first space and the rest is the name: "AB12 Garage Nord" gives AB12 and
    // Garage Nord.
    for (const QString& entree : ListeDossiersEdition())
        liste.append({entree.section(QLatin1Char(' '), 0, 0), entree.section(QLatin1Char(' '), 1)});
    return liste;
}

void fermeTout()
{
    FermeLienCompta();
    // Gives back the remaining uses, including the one verifie keeps, so that the last call closes
    // the database and frees the slot.
    while (lienCompta().ouvertures > 0)
        VerifieSocieteCompta(1);
}

} // namespace

void installAccountingLink()
{
    AccountingLink& link = accountingLink();
    link.programLinked = [] { return verifie(); };
    link.checkAccount = controleCompte;
    link.checkJournal = controleJournal;
    link.chooseAccount = choisitCompte;
    link.chooseJournal = choisitJournal;
    link.dossiers = dossiers;
    link.chooseAnalyticPost = choisitPosteAna;
    link.checkAnalyticPost = controlePosteAna;
    CompanyServices& s = companyServices();
    // The closing handler already in place is copied before it is replaced, and called once the
    // link is closed; without the copy it would be lost.
    auto avant = s.closeLinks;
    s.closeLinks = [avant] {
        fermeTout();
        if (avant)
            avant();
    };
}

QString ListeDossiersCompta(QWidget* parent)
{
    const QList<std::pair<QString, QString>> liste = dossiers();
    if (liste.isEmpty()) {
        AfficheMessage(QStringLiteral("!#Aucun dossier comptable n'a été créé.@")
                           + QStringLiteral("Veuillez charger la comptabilité pour créer un dossier."),
                       QStringLiteral("Liaison compable"));
        return {};
    }
    const QString courant = objetCompta() ? objetCompta()->Dossier : QString();
    lists::frmListe fenetreListe(parent);
    fenetreListe.InitListe(nullptr, QStringLiteral("Dossiers"), false, false);
    // Stays at -1, no line selected, when the open dossier is not in the list.
    int preselection = -1;
    for (int i = 0; i < liste.size(); ++i) {
        fenetreListe.AddListe(liste.at(i).first + QLatin1Char(' ') + liste.at(i).second);
        if (liste.at(i).first == courant)
            preselection = i;
    }
    fenetreListe.SetListIndex(preselection);
    QString ligne;
    int position = 0;
    fenetreListe.GetChoix(QStringLiteral("Dossiers"), ligne, position);
    // Positions count from 1 and 0 means no choice: the third row gives position 3, read back as
    // liste.at(2).
    return position > 0 ? liste.at(position - 1).first : QString();
}

} // namespace accounting
