/*
 * Loads a supplier order with its lines, or prepares a blank one when its code is not found.
 * ChargeCommande first clears the state of the previous order, then fills entete, lignes and
 * totaux, or leaves that to NouvelleCommande. Each line's ID identifies it among the order's
 * destinations in CmdFouSuiv, and idMax_ holds the highest one in use. There Qte is the saved
 * quantity and QteTemp the working one.
 */
#include "purchasing/orders/CommandeFournisseur.h"

#include "company/settings/DecimalSettings.h"
#include "company/settings/Monnaie.h"
#include "company/settings/ParametresSociete.h"
#include "core/format/Arrondit.h"
#include "core/format/SqlText.h"
#include "core/tables/LockedWrite.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <QRandomGenerator>

#include <algorithm>

namespace purchasing {

namespace {

QString textOf(dao::Recordset& rs, const char* field)
{
    return rs.Fields(QString::fromLatin1(field)).Value().toString();
}

double numberOf(dao::Recordset& rs, const char* field)
{
    return rs.Fields(QString::fromLatin1(field)).Value().toDouble();
}

// A code no order can have (codes are typed upper case) and no other
// workstation draws: a new order's destinations are kept under it until its
// save gives them the order's code.
QString codeDeTravail()
{
    static const char chiffres[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QString code(QLatin1Char('~'));
    // bounded(36) gives 0 to 35, exactly the 36 characters above. Seven draws make about 78
    // billion possible codes.
    for (int i = 0; i < 7; ++i)
        code += QLatin1Char(chiffres[QRandomGenerator::system()->bounded(36)]);
    return code;
}

} // namespace

CommandeFournisseur::CommandeFournisseur(dao::Database& base)
    : DocumentAchat(base, QStringLiteral("CmdFou"), QStringLiteral("Commande"), QStringLiteral("Commande fournisseur")),
      modeTarif(companyParameters().Reglage14)
{
}

bool CommandeFournisseur::ChargeCommande(const QString& code, bool remetDestinations)
{
    modifie = false;
    ouvragesARecalculer = false;
    lectureSeule.clear();
    ligneCourante_ = -1;
    tampon_ = {};
    referenceAvant_.clear();
    const QString cle = code.trimmed().toUpper();
    auto commandes = base_.OpenTable(QStringLiteral("CmdFou"), QStringLiteral("Code"), QStringLiteral("="), {cle});
    // An empty code always counts as a new order, whatever the search found.
    existe = !cle.isEmpty() && !commandes->NoMatch();
    if (!existe) {
        NouvelleCommande(cle);
        // False means a new order was prepared, not that loading failed.
        return false;
    }
    dao::Recordset& c = *commandes;
    entete = {};
    entete.Code = textOf(c, "Code");
    entete.CodeFou = textOf(c, "CodeFou");
    entete.DateCmd = c.Fields(QStringLiteral("DateCmd")).Value().toDate();
    entete.AdrLivr = textOf(c, "AdrLivr");
    entete.SuiteAdrLivr = textOf(c, "SuiteAdrLivr");
    entete.CPLivr = textOf(c, "CPLivr");
    entete.VilleLivr = textOf(c, "VilleLivr");
    entete.Info = textOf(c, "Info");
    entete.InfoSuite = textOf(c, "InfoSuite");
    entete.CodeSuivi = textOf(c, "CodeSuivi");
    entete.CalculEuro = c.Fields(QStringLiteral("CalculEuro")).Value().toBool();
    entete.note = textOf(c, "note");
    ChargeLignes(remetDestinations);
    // Comes last, since the totals are computed from the lines and the currency flag just loaded.
    totaux = CalculePied();
    return true;
}

void CommandeFournisseur::NouvelleCommande(const QString& code)
{
    entete = {};
    CodeNouveau(entete.Code, code);
    codeTravail_ = codeDeTravail();
    entete.CalculEuro = companyParameters().DossierEuro || EstPeriodeEuro();
    entete.DateCmd = QDate::currentDate();
    auto societe = base_.OpenRecordset(QStringLiteral("DefSte"), dao::dbOpenTable);
    // The delivery address starts as the company's own; without a company record it stays blank.
    if (!societe->Eof()) {
        entete.AdrLivr = textOf(*societe, "Adr");
        entete.SuiteAdrLivr = textOf(*societe, "SuiteAdr");
        entete.CPLivr = textOf(*societe, "CP");
        entete.VilleLivr = textOf(*societe, "Ville");
    }
    lignes.clear();
    idMax_ = 0;
    totaux = {};
    // Even zero totals must carry the same currency flag as the header.
    totaux.euro = entete.CalculEuro;
}

QString CommandeFournisseur::ProposeCode()
{
    return ProposeCodeLibre(entete.Code);
}

void CommandeFournisseur::ChargeLignes(bool remetDestinations)
{
    const int q = NombreDecimales("Q");
    const int p = NombreDecimales("P");
    lignes.clear();
    idMax_ = 0;
    auto rs = base_.OpenRecordset(
        QStringLiteral("SELECT * FROM CmdFouLigne WHERE Code = %1 ORDER BY NumLig").arg(sqlText(entete.Code)),
        dao::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        LigneCommande l;
        l.CodeElem = textOf(*rs, "CodeElem");
        l.Libelle = textOf(*rs, "Libelle");
        l.Qte = Arrondit(numberOf(*rs, "Qte"), q);
        l.Unite = textOf(*rs, "Unite");
        l.PA = Arrondit(numberOf(*rs, "PA"), p);
        l.Remise = numberOf(*rs, "Remise");
        // The amount is recalculated, not read, and uses the rounded figures: with two quantity
        // decimals, a stored 2.346 counts as 2.35.
        l.Montant = MontantLigne(l.PA, l.Remise, l.Qte);
        l.CodeTva = rs->Fields(QStringLiteral("CodeTva")).Value().toInt();
        l.TypeLig = textOf(*rs, "TypeLig");
        l.ID = rs->Fields(QStringLiteral("ID")).Value().toInt();
        idMax_ = qMax(idMax_, l.ID);
        lignes.append(l);
    }
    // Lines written without identity (by an older program) get one, so that
    // each has destinations of its own from the next save.
    for (LigneCommande& l : lignes)
        if (l.ID == 0 && !l.estVide())
            l.ID = ++idMax_;
    // Brings the working quantities back to the saved ones, dropping what an unfinished edit left
    // there.
    if (remetDestinations)
        executeWaitingForLocks(base_, QStringLiteral("UPDATE CmdFouSuiv SET QteTemp = Qte WHERE Code = %1").arg(sqlText(entete.Code)));
}

void CommandeFournisseur::AbandonneModifications()
{
    // Deletes the destinations that have no saved quantity. NULL needs its own test, as Qte = 0 is
    // not true for it in SQL.
    executeWaitingForLocks(
        base_, QStringLiteral("DELETE FROM CmdFouSuiv WHERE Code = %1 AND (Qte = 0 OR Qte IS NULL)").arg(sqlText(codeDestinations())));
}

bool CommandeFournisseur::DeviseModifiable() const
{
    // Blank lines do not count, but a line still in tampon_ does, even though it is not yet in
    // lignes.
    const bool sansLigne = std::none_of(lignes.begin(), lignes.end(), [](const LigneCommande& l) { return !l.estVide(); })
        && tampon_.estVide();
    return !existe && sansLigne && !EstPeriodeEuro();
}

TotauxCommande CommandeFournisseur::CalculePied() const
{
    // The qualified name is needed: inside the class, the member of the same name hides the free
    // function.
    return purchasing::CalculePied(lignes, entete.CalculEuro);
}

} // namespace purchasing
