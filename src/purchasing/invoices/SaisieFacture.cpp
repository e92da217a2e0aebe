/*
 * Handles line entry on a supplier invoice: typed cells, articles, order lines taken over, and the
 * supplier prices that may follow from them. ValideCellule receives a typed cell and sends a
 * reference to ChargeElement, and a price or an amount with tax to ChangePrix, which recomputes
 * the line and may offer to update the supplier's tariff. IntegreLignesCommande fills rows through
 * CopieLigneCommande. The lines change in memory only and set `modifie`, while tariff changes do
 * not wait for the invoice's save.
 */
#include "purchasing/invoices/FactureFournisseur.h"

#include "company/settings/DecimalSettings.h"
#include "company/vat/ListeTva.h"
#include "core/format/Arrondit.h"
#include "core/format/Libelles.h"
#include "core/format/Numbers.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "purchasing/orders/DeviseCommande.h"
#include "purchasing/orders/TarifsFournisseur.h"

#include <algorithm>

namespace purchasing {

namespace {

const QString kTitreTarifFacture = QStringLiteral("Tarif");

// Such a line has neither unit nor VAT code, so ValideCellule drops what is typed in those two
// cells.
bool isTextOrEmpty(const LigneFactureFour& l)
{
    return l.TypeLig == QLatin1String("I") || l.TypeLig.isEmpty();
}

// The supplier's net price of the article, else its main price, else its
// `PA`; with whether it came from a supplier price line.
std::pair<double, bool> articlePrice(dao::Database& base, const QString& fournisseur, dao::Recordset& article)
{
    const QString code = article.Fields(QStringLiteral("Code")).Value().toString();
    // ChargeElement passes the header's supplier, so the price depends on the supplier set at that
    // moment; ChangeFournisseur does not reprice the lines.
    auto tarifs = base.OpenTable(QStringLiteral("ElementPrixAchat"), QStringLiteral("FourElem"), QStringLiteral("="),
                                 {fournisseur, code});
    if (!tarifs->NoMatch())
        return {tarifs->Fields(QStringLiteral("PaNet")).Value().toDouble(), true};
    const int principal = article.Fields(QStringLiteral("NumPA")).Value().toInt();
    if (principal == 0)
        return {article.Fields(QStringLiteral("PA")).Value().toDouble(), false};
    tarifs = base.OpenTable(QStringLiteral("ElementPrixAchat"), QStringLiteral("ElemPA"), QStringLiteral("="),
                            {code, principal});
    if (tarifs->NoMatch())
        return {0, true};
    return {tarifs->Fields(QStringLiteral("PaNet")).Value().toDouble(), true};
}

} // namespace

LigneFactureFour& FactureFournisseur::ligneAt(int ligne)
{
    // Entry in a row past the end adds the blank rows between: with 2 lines, row 4 makes 5.
    // Growing may move the lines in memory, so a reference returned earlier must not be used
    // afterwards.
    if (ligne >= lignes.size())
        lignes.resize(ligne + 1);
    return lignes[ligne];
}

bool FactureFournisseur::ChargeElement(int ligne, const QString& code)
{
    const QString cle = code.trimmed().toUpper();
    auto article = base_.OpenTable(QStringLiteral("ElementArt"), QStringLiteral("Code"), QStringLiteral("="), {cle});
    // The tests run in this order so that the type is read only when a record was found. A refusal
    // comes before ligneAt, so no row is added or changed.
    if (cle.isEmpty() || article->NoMatch()
        || article->Fields(QStringLiteral("Type")).Value().toString() != QLatin1String("F")) {
        AfficheMessage(QStringLiteral("!#Une facture fournisseur ne concerne@que les fournitures."),
                       QStringLiteral("Référence invalide"));
        return false;
    }
    LigneFactureFour& l = ligneAt(ligne);
    l.CodeElem = cle;
    l.Libelle = SupprimeRetourLigne(article->Fields(QStringLiteral("libellestd")).Value().toString()).left(100);
    l.Compte = article->Fields(QStringLiteral("CompteAchat")).Value().toString();
    l.Unite = article->Fields(QStringLiteral("Unite")).Value().toString();
    l.CodeTva = article->Fields(QStringLiteral("CodeTva")).Value().toInt();
    l.TypeLig = QStringLiteral("F");
    // The quantity starts again at 1, even when the article replaces another on the line.
    l.Qte = 1;
    l.PA = Arrondit(VersDeviseCommande(articlePrice(base_, entete.CodeFou, *article).first, entete.CalculEuro),
                    NombreDecimales("P"));
    // The amount with tax is always the one of the reloaded line.
    CalculeMontantsLigne(l);
    modifie = true;
    return true;
}

bool FactureFournisseur::CopieLigneCommande(int ligne, const QString& codeCommande, qint32 id)
{
    auto rs = base_.OpenTable(QStringLiteral("CmdFouLigne"), QStringLiteral("CodeId"), QStringLiteral("="),
                              {codeCommande, id});
    if (rs->NoMatch())
        return false;
    const auto nombre = [&](const char* f) { return rs->Fields(QString::fromLatin1(f)).Value().toDouble(); };
    LigneFactureFour& l = ligneAt(ligne);
    // Clearing the row first keeps nothing of a former line, its `ID` included.
    l = {};
    l.CodeElem = rs->Fields(QStringLiteral("CodeElem")).Value().toString();
    l.Libelle = rs->Fields(QStringLiteral("Libelle")).Value().toString().left(100);
    l.Unite = rs->Fields(QStringLiteral("Unite")).Value().toString();
    l.CodeTva = rs->Fields(QStringLiteral("CodeTva")).Value().toInt();
    l.TypeLig = rs->Fields(QStringLiteral("TypeLig")).Value().toString();
    // Ordered 10, delivered 12 and invoiced 5 leaves 7; an over-invoiced line leaves 0 rather than
    // a negative quantity.
    l.Qte = std::max(0.0, std::max(nombre("Qte"), nombre("QteLivr")) - nombre("QteFac"));
    // `PaLivr` wins over `PaNet` unless it is 0.
    l.PA = Arrondit(nombre("PaLivr") != 0 ? nombre("PaLivr") : nombre("PaNet"), NombreDecimales("P"));
    l.CodeCde = codeCommande;
    l.CdeOldID = id;
    // The account is read from the article; a line without article, or whose article is gone, has
    // none after the copy.
    if (!l.CodeElem.isEmpty()) {
        auto article = base_.OpenTable(QStringLiteral("ElementArt"), QStringLiteral("Code"), QStringLiteral("="),
                                       {l.CodeElem});
        if (!article->NoMatch())
            l.Compte = article->Fields(QStringLiteral("CompteAchat")).Value().toString();
    }
    CalculeMontantsLigne(l);
    modifie = true;
    return true;
}

int FactureFournisseur::IntegreLignesCommande(const QVector<QPair<QString, qint32>>& choisies)
{
    // Blank rows at the end are reused: with an article, a blank, a text and a blank, the next
    // line goes to row 3. A blank in the middle is not filled.
    int suivante = 0;
    for (int i = 0; i < lignes.size(); ++i)
        if (!lignes[i].CodeElem.isEmpty() || lignes[i].TypeLig == QLatin1String("I")
            || lignes[i].TypeLig == QLatin1String("N"))
            suivante = i + 1;
    int prises = 0;
    for (const auto& [code, id] : choisies) {
        // The test runs against the lines as they stand now, so a pair chosen twice is also taken
        // once.
        const bool presente = std::any_of(lignes.cbegin(), lignes.cend(), [&](const LigneFactureFour& l) {
            return l.CdeOldID == id && l.CodeCde.compare(code, Qt::CaseInsensitive) == 0;
        });
        // A failed copy does not advance `suivante`; the next line takes that row.
        if (!presente && CopieLigneCommande(suivante, code, id)) {
            ++suivante;
            ++prises;
        }
    }
    return prises;
}

bool FactureFournisseur::ValideCellule(int ligne, ColonneFacture colonne, const QVariant& valeur)
{
    if (colonne == ColonneFacture::Reference) {
        const QString code = valeur.toString().trimmed().toUpper();
        // The same reference must not reload the article, which would reset the quantity and the
        // price.
        if (ligne < lignes.size() && code == lignes[ligne].CodeElem)
            return true;
        if (!code.isEmpty())
            return ChargeElement(ligne, code);
        if (ligne < lignes.size()) {
            // Erasing the reference erases the whole line, with its order link. Blank rows at the
            // end are then dropped, while one followed by a kept line stays, so the rows below do
            // not shift.
            lignes[ligne] = {};
            while (!lignes.isEmpty() && !lignes.last().aGarder() && lignes.last().Libelle.isEmpty())
                lignes.removeLast();
        }
        modifie = true;
        return true;
    }
    LigneFactureFour& l = ligneAt(ligne);
    switch (colonne) {
    case ColonneFacture::Libelle:
        l.Libelle = valeur.toString().left(100);
        AppliqueTypeLigneFacture(l, TauxTvaDefaut());
        break;
    case ColonneFacture::Compte:
        l.Compte = valeur.toString().left(9).toUpper();
        break;
    case ColonneFacture::Unite:
        l.Unite = isTextOrEmpty(l) ? QString() : valeur.toString().left(3);
        break;
    case ColonneFacture::Quantite:
        l.Qte = ConvertitNombre(valeur);
        // The amounts are computed twice because the kind depends on them and, when it changes,
        // the VAT code they use can change too.
        CalculeMontantsLigne(l);
        AppliqueTypeLigneFacture(l, TauxTvaDefaut());
        CalculeMontantsLigne(l);
        break;
    case ColonneFacture::Prix:
        ChangePrix(l, ConvertitNombre(valeur));
        break;
    case ColonneFacture::MontantHT:
        return true;  // computed, never entered
    case ColonneFacture::Tva:
        l.CodeTva = isTextOrEmpty(l) ? 0 : valeur.toInt();
        CalculeMontantsLigne(l);
        break;
    case ColonneFacture::MontantTTC: {
        // The kind first: a new priced line takes the default VAT code, and
        // the amount typed is then the one it keeps.
        l.MontantTTC = ConvertitNombre(valeur);
        AppliqueTypeLigneFacture(l, TauxTvaDefaut());
        // For 120 typed on a new row with a default VAT of 20 percent, the quantity becomes 1 and
        // the price 100, from which ChangePrix computes 120 again.
        ChangePrix(l, PrixDuMontantTTC(l, l.MontantTTC));
        break;
    }
    case ColonneFacture::Reference:
        break;
    }
    modifie = true;
    return true;
}

void FactureFournisseur::ChangePrix(LigneFactureFour& l, double prix)
{
    // Rounded prices are compared, so a price differing only past the decimals kept offers no
    // tariff update. `PA` is set before the offer because MajTarifFournisseur reads it.
    const double arrondi = Arrondit(prix, NombreDecimales("P"));
    const bool change = arrondi != l.PA;
    l.PA = arrondi;
    if (change)
        ProposeMajTarif(l);
    CalculeMontantsLigne(l);
    AppliqueTypeLigneFacture(l, TauxTvaDefaut());
    CalculeMontantsLigne(l);
}

// Supplier prices are in the company's currency: an invoice in the other
// one never changes them.
void FactureFournisseur::ProposeMajTarif(const LigneFactureFour& l)
{
    // Only an existing tariff is updated here; ProposeAjoutTarif covers the case where there is
    // none.
    if (l.CodeElem.isEmpty() || entete.CodeFou.isEmpty() || !MemeDevise(entete.CalculEuro)
        || !TarifFournisseur(base_, entete.CodeFou, l.CodeElem))
        return;
    if (AfficheMessage(QStringLiteral("?#Souhaitez-vous mettre à jour le tarif@de cet élément chez ce fournisseur ?"),
                       kTitreTarifFacture, QStringLiteral("+&Oui;-&Non"))
        != 1)
        return;
    MajTarifFournisseur(l);
}

void FactureFournisseur::ProposeAjoutTarif(int ligne)
{
    if (ligne >= lignes.size())
        return;
    const LigneFactureFour& l = lignes[ligne];
    if (l.CodeElem.isEmpty() || entete.CodeFou.isEmpty() || !MemeDevise(entete.CalculEuro)
        || TarifFournisseur(base_, entete.CodeFou, l.CodeElem))
        return;
    if (AfficheMessage(QStringLiteral("?#Aucun tarif n'a été défini pour ce fournisseur.@@"
                                      "Souhaitez-vous ajouter ce tarif fournisseur@à la liste des tarifs de cet élément ?"),
                       kTitreTarifFacture, QStringLiteral("+&Oui;-&Non"))
        == 1)
        AjouteTarifFournisseur(l);
}

bool FactureFournisseur::AjouteTarifFournisseur(const LigneFactureFour& l)
{
    // Supplier prices are kept in the company's currency, so the invoice's price is converted back
    // first.
    const double prix = Arrondit(VersDeviseSociete(l.PA, entete.CalculEuro), NombreDecimales("T"));
    return AjouteTarifFour(base_, entete.CodeFou, l.CodeElem, prix, 0) == AjoutTarif::Ajoute;
}

bool FactureFournisseur::MajTarifFournisseur(const LigneFactureFour& l)
{
    const auto tarif = TarifFournisseur(base_, entete.CodeFou, l.CodeElem);
    if (!tarif)
        return false;
    const double nouveau = l.PA;
    double publicPrice = tarif->prix;
    double remise = 0;
    if (nouveau > publicPrice && publicPrice != 0) {
        // A discount cannot express a price above the public one: with 200 public and 250 typed,
        // agreeing stores 250 with no discount, and any other answer leaves the tariff as it was.
        if (AfficheMessage(QStringLiteral("?#Le prix d'achat saisi est supérieur au prix Public@de cet élément chez ce "
                                          "fournisseur.@@La mise à jour du tarif implique d'augmenter le prix@Public et "
                                          "d'annuler la remise correspondante.@@Confirmez-vous la mise à jour de ce tarif ?"),
                           kTitreTarifFacture, QStringLiteral("&Oui;+-&Non"))
            != 1)
            return false;
        publicPrice = nouveau;
    } else if (publicPrice <= 0) {
        // No public price to take a discount from: the price becomes it.
        publicPrice = nouveau;
    } else {
        // A public price of 200 and a new price of 150 give a discount of 25 percent.
        remise = Arrondit((1 - nouveau / publicPrice) * 100, 2);
    }
    return MajTarifFour(base_, entete.CodeFou, l.CodeElem, publicPrice, remise, ouvragesARecalculer, nouveau);
}

} // namespace purchasing
