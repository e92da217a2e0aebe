/*
 * Runs the entry of order lines through one edit buffer: a line is loaded from the table, its
 * cells are checked and changed in the buffer, and the result is stored back. A new figure
 * recomputes the amount and the line's kind, and may go on to the supplier's tariff or to the
 * quantities of the line's destinations. The line's identity ties it to those destination rows, so
 * it has to stay with the line when rows move. Loading another row without storing first drops
 * what was typed.
 */
#include "purchasing/orders/CommandeFournisseur.h"

#include "company/settings/DecimalSettings.h"
#include "company/vat/ListeTva.h"
#include "core/format/Arrondit.h"
#include "core/format/Libelles.h"
#include "core/format/Numbers.h"
#include "core/format/SqlText.h"
#include "core/tables/LockedWrite.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "purchasing/orders/DeviseCommande.h"
#include "purchasing/orders/TarifsFournisseur.h"

namespace purchasing {

namespace {

const QString kTitreTarif = QStringLiteral("Tarif");
const QString kOuiNon = QStringLiteral("+&Oui;-&Non");

// Lines of these kinds carry no unit and no VAT code: the two cells come out blank whatever is
// typed.
bool isInformationOrEmpty(const LigneCommande& l)
{
    return l.TypeLig == QLatin1String("I") || l.TypeLig.isEmpty();
}

} // namespace

void CommandeFournisseur::EntreLigne(int ligne)
{
    ligneCourante_ = ligne;
    // A row at or past the table's end starts as a blank line, which joins the table only once it
    // is stored with something in it.
    tampon_ = ligne < lignes.size() ? lignes[ligne] : LigneCommande{};
    referenceAvant_ = tampon_.CodeElem;
    if (tampon_.ID == 0)
        tampon_.ID = ++idMax_;
}

Reference CommandeFournisseur::ValideReference(const QString& reference)
{
    const QString code = reference.trimmed().toUpper();
    if (code.isEmpty()) {
        tampon_ = {};
        modifie = true;
        if (ligneCourante_ == lignes.size() - 1) {
            // The last line emptied: the table ends with the last line kept
            // at a save (an article, a free or an information line).
            lignes.removeLast();
            while (!lignes.isEmpty() && !lignes.last().aGarder())
                lignes.removeLast();
        }
        return Reference::Acceptee;
    }
    // The buffer stays as it was until both checks pass, so an unknown or refused reference
    // changes nothing on the line.
    auto articles = base_.OpenTable(QStringLiteral("ElementArt"), QStringLiteral("Code"), QStringLiteral("="), {code});
    if (articles->NoMatch())
        return Reference::Inconnue;
    if (articles->Fields(QStringLiteral("Type")).Value().toString() != QLatin1String("F")) {
        AfficheMessage(QStringLiteral("!#Une commande fournisseur ne concerne@que les fournitures."),
                       QStringLiteral("Référence invalide"));
        return Reference::Refusee;
    }
    tampon_.CodeElem = code;
    tampon_.Libelle = SupprimeRetourLigne(articles->Fields(QStringLiteral("libellestd")).Value().toString()).left(100);
    tampon_.Unite = articles->Fields(QStringLiteral("Unite")).Value().toString();
    tampon_.CodeTva = articles->Fields(QStringLiteral("CodeTva")).Value().toInt();
    tampon_.TypeLig = QStringLiteral("F");
    tampon_.Qte = 1;
    const PrixTarif prix = PrixAchatArticle(base_, entete.CodeFou, code);
    // Converted first, then rounded: a tariff of 100 francs in a euro order gives 15.2449 at
    // 6.55957, kept as 15.24 with two decimals.
    tampon_.PA = Arrondit(VersDeviseCommande(prix.prix, entete.CalculEuro), NombreDecimales("P"));
    tampon_.Remise = Arrondit(prix.remise, 2);
    tampon_.Montant = MontantLigne(tampon_.PA, tampon_.Remise, tampon_.Qte);
    modifie = true;
    return Reference::Acceptee;
}

bool CommandeFournisseur::ValideCellule(Colonne colonne, const QVariant& valeur)
{
    LigneCommande& l = tampon_;
    switch (colonne) {
    case Colonne::Reference:
        // Confirming the same reference must not reload the article, which would put the quantity
        // 1 and the tariff price over what was entered.
        if (valeur.toString().trimmed().toUpper() == l.CodeElem)
            return true;
        return ValideReference(valeur.toString()) == Reference::Acceptee;
    case Colonne::Libelle: {
        const QString libelle = valeur.toString().left(100);
        if (libelle == l.Libelle)
            return true;
        l.Libelle = libelle;
        AppliqueTypeLigne(l, TauxTvaDefaut());
        break;
    }
    case Colonne::Quantite:
    case Colonne::Prix:
    case Colonne::Remise:
        return ValideQuantitePrix(colonne, ConvertitNombre(valeur));
    case Colonne::Unite: {
        const QString unite = isInformationOrEmpty(l) ? QString() : valeur.toString().left(3);
        if (unite == l.Unite)
            return true;
        l.Unite = unite;
        break;
    }
    case Colonne::Tva: {
        const int tva = isInformationOrEmpty(l) ? 0 : valeur.toInt();
        if (tva == l.CodeTva)
            return true;
        l.CodeTva = tva;
        break;
    }
    case Colonne::Montant:
        return true;  // computed, never entered
    }
    modifie = true;
    return true;
}

bool CommandeFournisseur::ValideQuantitePrix(Colonne colonne, double valeur)
{
    LigneCommande& l = tampon_;
    double& champ = colonne == Colonne::Quantite ? l.Qte : colonne == Colonne::Prix ? l.PA : l.Remise;
    if (champ == valeur)
        return true;
    champ = valeur;
    modifie = true;
    if (colonne != Colonne::Quantite)
        ProposeMajTarif();
    l.Montant = MontantLigne(l.PA, l.Remise, l.Qte);
    // On a line without reference, the first figure makes it a free line with the default VAT
    // code; taking the last figure away turns it back into an information or empty line.
    AppliqueTypeLigne(l, TauxTvaDefaut());
    if (colonne != Colonne::Quantite)
        return true;
    // The quantity is already in the buffer when a split line gives false and holds the cursor;
    // confirming the same figure again stops at the equality test above and lets the cursor go.
    return ReporteQuantite() < 2;
}

// Supplier tariffs hold prices in the company's currency: an order in the
// other one never changes them.
void CommandeFournisseur::ProposeMajTarif()
{
    const LigneCommande& l = tampon_;
    if (l.CodeElem.isEmpty() || !MemeDevise(entete.CalculEuro) || !TarifFournisseur(base_, entete.CodeFou, l.CodeElem))
        return;
    if (modeTarif == QLatin1String("00"))
        return;
    // Any answer but 1 leaves the tariff alone; the price typed stays on the order line either
    // way.
    if (modeTarif == QLatin1String("10")
        && AfficheMessage(QStringLiteral("?#Souhaitez-vous mettre à jour le tarif@de cet article chez ce fournisseur ?"),
                          kTitreTarif, kOuiNon) != 1)
        return;
    if (!MajTarifFour(base_, entete.CodeFou, l.CodeElem, l.PA, l.Remise, ouvragesARecalculer))
        return;
    if (modeTarif == QLatin1String("11"))
        AfficheMessage(QStringLiteral("i#Le tarif de cet article chez ce@fournisseur a été mis à jour."), kTitreTarif);
}

void CommandeFournisseur::ProposeAjoutTarif()
{
    const LigneCommande& l = tampon_;
    if (!MemeDevise(entete.CalculEuro) || TarifFournisseur(base_, entete.CodeFou, l.CodeElem))
        return;
    const QString absent = QStringLiteral("Aucun tarif n'a été défini pour ce fournisseur.");
    if (modeTarif == QLatin1String("10")) {
        if (AfficheMessage(QStringLiteral("?#") + absent
                               + QStringLiteral("@@Souhaitez-vous ajouter ce tarif fournisseur"
                                                "@à la liste des tarifs de cet article ?"),
                           kTitreTarif, kOuiNon)
            != 1)
            return;
    } else if (modeTarif != QLatin1String("11") && modeTarif != QLatin1String("01")) {
        // Mode "00" and any value not listed add nothing.
        return;
    }
    // The currencies are known to match here, so the conversion returns the price unchanged.
    const AjoutTarif ajout =
        AjouteTarifFour(base_, entete.CodeFou, l.CodeElem, VersDeviseSociete(l.PA, entete.CalculEuro), l.Remise);
    if (ajout == AjoutTarif::Ajoute && modeTarif == QLatin1String("11"))
        AfficheMessage(QStringLiteral("i#") + absent
                           + QStringLiteral("@@Ce tarif fournisseur a été ajouté à la liste@des tarifs de cet article."),
                       QStringLiteral("Information"));
}

// A line sent to one destination sends it its new quantity; one split
// between several is handed to the destinations window.
int CommandeFournisseur::ReporteQuantite()
{
    // One condition serves both statements: the count uses it whole, the update cuts off the FROM
    // part and keeps the WHERE. Rows whose working quantity is 0 do not count as destinations.
    const QString where = QStringLiteral(" FROM CmdFouSuiv WHERE Code = %1 AND ID = %2 AND QteTemp <> 0")
                              .arg(sqlText(codeDestinations()))
                              .arg(tampon_.ID);
    auto rs = base_.OpenRecordset(QStringLiteral("SELECT COUNT(*)") + where, dao::dbOpenSnapshot);
    const int destinations = rs->Eof() ? 0 : rs->Fields(0).Value().toInt();
    if (destinations == 1) {
        // Another workstation saving meanwhile holds the write lock: waited for.
        const QString sql = QStringLiteral("UPDATE CmdFouSuiv SET QteTemp = %1").arg(FormateNombreSql(tampon_.Qte))
                            + where.mid(QStringLiteral(" FROM CmdFouSuiv").size());
        runLockedWrite(WriteKind::RecordUpdate, [&] { base_.Execute(sql); }, false);
    } else if (destinations > 1 && ouvreDestinations) {
        ouvreDestinations(tampon_.ID, tampon_.CodeElem, tampon_.Qte);
    }
    // With no row yet, 0 lets the cursor move on; the save creates a destination for the line's
    // quantity.
    return destinations;
}

void CommandeFournisseur::RangeLigne()
{
    if (!lectureSeule.isEmpty() || ligneCourante_ < 0)
        return;
    // Worked out before referenceAvant_ is overwritten below. That overwriting keeps a second
    // store of the same line, such as the one the save makes, from offering the tariff again.
    const bool nouvelArticle = referenceAvant_.isEmpty() && !tampon_.CodeElem.isEmpty();
    // A blank line hands its identity back if it was the last one given: with idMax_ at 7 and the
    // line holding 7, the next new line gets 7 again, not 8.
    if (tampon_.estVide() && tampon_.ID == idMax_ && idMax_ > 0) {
        --idMax_;
        tampon_.ID = 0;
    }
    if (ligneCourante_ < lignes.size())
        lignes[ligneCourante_] = tampon_;
    else if (!tampon_.estVide()) {
        // Storing at index 5 of a three-line table makes six lines, with 3 and 4 left blank.
        lignes.resize(ligneCourante_ + 1);
        lignes[ligneCourante_] = tampon_;
    }
    referenceAvant_ = tampon_.CodeElem;
    if (nouvelArticle)
        ProposeAjoutTarif();
}

void CommandeFournisseur::InsereLigne()
{
    if (ligneCourante_ < 0)
        return;
    // Stored before the insertion, which moves the line down; the load at the end then replaces
    // the buffer.
    RangeLigne();
    if (ligneCourante_ >= lignes.size())
        return;
    lignes.insert(ligneCourante_, LigneCommande{});
    modifie = true;
    EntreLigne(ligneCourante_);
}

void CommandeFournisseur::SupprimeLigne()
{
    if (ligneCourante_ < 0)
        return;
    if (ligneCourante_ >= lignes.size()) {
        tampon_ = {};
        return;
    }
    lignes.removeAt(ligneCourante_);
    modifie = true;
    // The index now points at the following line, or past the end, where the buffer comes up
    // blank. Calling RangeLigne between the removal and this load would write the deleted line
    // over its successor.
    EntreLigne(ligneCourante_);
}

} // namespace purchasing
