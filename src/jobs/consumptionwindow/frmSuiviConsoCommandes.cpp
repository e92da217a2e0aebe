// The consumption window's order list: the supplier-order lines destined to
// the site, chosen and taken into the entries.
#include "jobs/consumptionwindow/frmSuiviConso.h"

#include "core/format/SqlText.h"
#include "core/messages/AfficheMessage.h"
#include "lists/window/ChosenRows.h"
#include "lists/window/InitialiseListe.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdCoche.h"

namespace {

constexpr int kBoxAIntegrer = 2;
const QString kRestantFiltre = QStringLiteral("CmdFouSuiv.Qte > CmdFouSuiv.QteConso");

// The site's order lines; the code is compared, not matched as a pattern.
QString sqlCommandesSuivi(const QString& suivi)
{
    return QStringLiteral("SELECT CmdFouLigne.Code, CmdFou.DateCmd, CmdFou.CodeFou, Fournisseur.Nom, "
                          " CmdFouLigne.Numlig, CmdFouLigne.CodeElem, Left(CmdFouLigne.Libelle, 100) as [Libellé],"
                          " CmdFouSuiv.Qte, CmdFouSuiv.QteConso "
                          " FROM CmdFouSuiv INNER JOIN (CmdFouLigne INNER JOIN "
                          " (CmdFou LEFT JOIN Fournisseur ON CmdFou.CodeFou = Fournisseur.Code ) "
                          " ON CmdFouLigne.code = CmdFou.Code) ON "
                          " (CmdFouSuiv.Code = CmdFouLigne.Code AND CmdFouSuiv.Id = CmdFouLigne.Id) "
                          " WHERE (CmdFouSuiv.CodeSuivi = ")
           + sqlText(suivi, QLatin1Char('\''))
           + QStringLiteral(") AND (CmdFouLigne.TypeLig <> 'I' AND CmdFouLigne.TypeLig <> '')"
                            " ORDER BY CmdFouLigne.Code, CmdFouLigne.NumLig");
}

bool boxTicked(lists::frmZUVListe* liste, int index)
{
    for (ctl::StdCoche* box : liste->findChildren<ctl::StdCoche*>(QStringLiteral("Coche")))
        if (box->property("Index").toInt() == index)
            return box->valeur() != 0;
    return false;
}

} // namespace

void frmSuiviConso::commandes()
{
    if (suivi_.isEmpty() || tranche_ != 0)
        return;
    commandes_ = followup::siteOrderLines(*base_, suivi_);
    if (commandes_.isEmpty()) {
        AfficheMessage(QStringLiteral("i#Aucune commande ne concerne ce suivi."), QStringLiteral("Commandes"));
        return;
    }
    lists::DefListe def;
    def.typeListe = QStringLiteral("SUIVICDE");
    def.table = QStringLiteral("CmdFouLigne");
    def.sqlDefaut = sqlCommandesSuivi(suivi_);
    // The standard view keeps the query it was first made with, for every
    // workstation: another site's orders would be offered.
    def.forceSqlVueStd = true;
    def.boutons = QStringLiteral("0,&Fermer,Ech,27,2;1,&Valider,F2,113,1;;2,&A intégrer");
    def.multiSelect = true;
    def.feuille = this;
    def.titre = QStringLiteral("Liste des commandes générées pour le suivi") + QStringLiteral(" - ")
                + QStringLiteral("Articles à intégrer");
    def.simple = true;
    lists::InitialiseListe(this, def);
}

// The chosen lines (the marked ones, else the current one) taken in.
void frmSuiviConso::integreChoix(lists::frmZUVListe* liste)
{
    QList<QPair<QString, int>> choisies;
    lists::forEachChosenRow(liste, [&] {
        choisies.append({liste->valeur(QStringLiteral("Code")).toString(),
                         liste->valeur(QStringLiteral("Numlig")).toInt()});
    });
    QVector<followup::SiteOrderLine> lignes;
    for (const followup::SiteOrderLine& l : std::as_const(commandes_))
        if (choisies.contains(qMakePair(l.commande, l.numLig)))
            lignes.append(l);
    if (followup::integreCommandes(*base_, suivi_, lignes, lignes_, attente_, tranche_) > 0)
        modifie_ = true;
    afficheLignes();
}

// "A intégrer" ticked shows only the lines with something left to take in.
void frmSuiviConso::filtreCommandes(lists::frmZUVListe* liste)
{
    liste->AddWhere(boxTicked(liste, kBoxAIntegrer) ? kRestantFiltre : QString());
}
