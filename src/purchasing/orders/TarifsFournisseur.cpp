/*
 * Looks up, updates and adds the `ElementPrixAchat` rows that hold a supplier's gross price,
 * discount and net price for an article. Lookups seek on an index and hand back the gross price
 * with its discount; PrixAchatArticle falls back from the supplier's row to the article's main
 * one, then to the article itself. MajTarifFour writes an existing row and, for a main tariff, the
 * article's derived prices in one transaction, and marks the works after the commit.
 * MajTarifNetFour works out a gross price and hands over to it. AjouteTarifFour inserts a row and
 * leaves the article as it is.
 */
#include "purchasing/orders/TarifsFournisseur.h"

#include "company/settings/DecimalSettings.h"
#include "core/format/Arrondit.h"
#include "core/format/SqlText.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/LockedTransaction.h"
#include "core/tables/Tables.h"
#include "library/works/WorkRepricing.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

namespace purchasing {

namespace {

double tariffNumber(dao::Recordset& rs, const char* field)
{
    return rs.Fields(QString::fromLatin1(field)).Value().toDouble();
}

// Reads the record the recordset stands on, so the caller tests NoMatch() first.
PrixTarif tariffOf(dao::Recordset& rs)
{
    return {tariffNumber(rs, "PAPublic"), tariffNumber(rs, "RemiseFour")};
}

} // namespace

std::optional<PrixTarif> TarifFournisseur(dao::Database& base, const QString& fournisseur, const QString& article)
{
    // The key values go supplier first, article second; swapping them would search for the wrong
    // pair.
    auto tarifs = base.OpenTable(QStringLiteral("ElementPrixAchat"), QStringLiteral("FourElem"), QStringLiteral("="),
                                 {fournisseur, article});
    if (tarifs->NoMatch())
        return std::nullopt;
    return tariffOf(*tarifs);
}

// Price 0 with discount 0 comes back both for an unknown article and for a main tariff whose row
// is missing, so a caller cannot tell these apart from a real zero price.
PrixTarif PrixAchatArticle(dao::Database& base, const QString& fournisseur, const QString& article)
{
    if (const auto tarif = TarifFournisseur(base, fournisseur, article))
        return *tarif;
    auto articles = base.OpenTable(QStringLiteral("ElementArt"), QStringLiteral("Code"), QStringLiteral("="), {article});
    if (articles->NoMatch())
        return {};
    const int principal = articles->Fields(QStringLiteral("NumPA")).Value().toInt();
    // Tariffs are numbered from 1, so 0 means the article names no main one. MajTarifFour stores a
    // net price in `PA`, which is why no discount goes with it here.
    if (principal == 0)
        return {tariffNumber(*articles, "PA"), 0};
    // This key is the article followed by the tariff number. The row found belongs to another
    // supplier, since the search on the requested one has just failed.
    auto tarifs = base.OpenTable(QStringLiteral("ElementPrixAchat"), QStringLiteral("ElemPA"), QStringLiteral("="),
                                 {article, principal});
    if (tarifs->NoMatch())
        return {};
    return tariffOf(*tarifs);
}

// `ouvragesMarques` is set to true or left alone, not reset, so one flag can be carried through
// several calls.
bool MajTarifFour(dao::Database& base, const QString& fournisseur, const QString& article, double prix,
                  double remise, bool& ouvragesMarques, std::optional<double> netDonne)
{
    const int p = NombreDecimales("P");
    auto tarifs = base.OpenTable(QStringLiteral("ElementPrixAchat"), QStringLiteral("FourElem"), QStringLiteral("="),
                                 {fournisseur, article});
    if (tarifs->NoMatch())
        return false;
    // A gross price of 200 with a discount of 15 gives 200 * (1 - 0.15) = 170, rounded to the `P`
    // decimals. A net price handed in is stored without that rounding.
    const double net = netDonne ? *netDonne : Arrondit(prix * (1 - remise / 100), p);
    // Started after the lookup, so a missing tariff costs no transaction. The failure returns
    // below leave before commit() is reached.
    tables::LockedTransaction transaction(base);
    if (!transaction.started())
        return false;
    tarifs->Edit();
    tarifs->Fields(QStringLiteral("PAPublic")).SetValue(prix);
    tarifs->Fields(QStringLiteral("RemiseFour")).SetValue(remise);
    tarifs->Fields(QStringLiteral("PaNet")).SetValue(net);
    // Kept for the comparison with the article's own `NumPA`, which tells whether this is the main
    // tariff.
    const int numero = tarifs->Fields(QStringLiteral("NumPA")).Value().toInt();
    if (EnregistreModif(tarifs.get()) != 0)
        return false;
    auto articles = base.OpenTable(QStringLiteral("ElementArt"), QStringLiteral("Code"), QStringLiteral("="), {article});
    // A missing article counts as not principal: the tariff is still saved and no article price
    // follows.
    const bool principal = !articles->NoMatch() && articles->Fields(QStringLiteral("NumPA")).Value().toInt() == numero;
    if (principal) {
        articles->Edit();
        articles->Fields(QStringLiteral("PA")).SetValue(net);
        // `Fg` is a percentage added to the net price and `coef` a multiplier of that same net
        // price: 170 with `Fg` 10 and `coef` 1.5 gives `Pr` 187 and `Pv` 255.
        articles->Fields(QStringLiteral("Pr")).SetValue(Arrondit(net * (1 + tariffNumber(*articles, "Fg") / 100), p));
        articles->Fields(QStringLiteral("Pv")).SetValue(Arrondit(net * tariffNumber(*articles, "coef"), p));
        if (EnregistreModif(articles.get()) != 0)
            return false;
    }
    if (transaction.commit() != 0)
        return false;
    // Runs after the commit, so works are not queued for prices that failed to be stored.
    if (principal && MarqueOuvragesARecalculer(article, nullptr, nullptr, nullptr, true))
        ouvragesMarques = true;
    return true;
}

// The public price is found back from the discount; a discount of 100 %
// (imports write some) has none to find: the public price stays.
bool MajTarifNetFour(dao::Database& base, const QString& fournisseur, const QString& article, double net,
                     bool& ouvragesMarques)
{
    const auto tarif = TarifFournisseur(base, fournisseur, article);
    if (!tarif)
        return false;
    // A net price of 85 with a discount of 15 gives 85 / 0.85 = 100. A discount above 100 would
    // make the divisor negative, so it keeps the stored price too.
    const double publicPrice =
        tarif->remise < 100 ? Arrondit(net / (1 - tarif->remise / 100), NombreDecimales("P")) : tarif->prix;
    return MajTarifFour(base, fournisseur, article, publicPrice, tarif->remise, ouvragesMarques, net);
}

AjoutTarif AjouteTarifFour(dao::Database& base, const QString& fournisseur, const QString& article, double prix,
                           double remise)
{
    if (TarifFournisseur(base, fournisseur, article))
        return AjoutTarif::Existant;
    auto dernier = base.OpenRecordset(
        QStringLiteral("SELECT MAX(NumPA) FROM ElementPrixAchat WHERE CodeElem = %1").arg(sqlText(article)),
        dao::dbOpenSnapshot);
    // MAX over no rows is Null, read here as 0, so a first tariff gets number 1. An article whose
    // highest number is 3 gets 4, which is past the limit.
    const int numero = (dernier->Eof() ? 0 : dernier->Fields(0).Value().toInt()) + 1;
    if (numero > 3) {
        AfficheMessage(QStringLiteral("i#Le nombre de tarifs fournisseur@pour un article est limité à 3.@@"
                                      "Ce tarif fournisseur n'a pu être@ajouté pour cet article."),
                       QStringLiteral("Information"));
        return AjoutTarif::Limite;
    }
    // The public price is rounded to the `T` decimals first, and the net price below is computed
    // from that rounded figure, so the stored fields agree with each other.
    const double publicPrice = Arrondit(prix, NombreDecimales("T"));
    auto tarifs = base.OpenRecordset(QStringLiteral("ElementPrixAchat"), dao::dbOpenTable);
    tarifs->AddNew();
    tarifs->Fields(QStringLiteral("CodeElem")).SetValue(article);
    tarifs->Fields(QStringLiteral("NumPA")).SetValue(numero);
    tarifs->Fields(QStringLiteral("CodeFour")).SetValue(fournisseur);
    // No supplier reference is passed in, so the article's own code is written.
    tarifs->Fields(QStringLiteral("RefElemFour")).SetValue(article);
    tarifs->Fields(QStringLiteral("PAPublic")).SetValue(publicPrice);
    tarifs->Fields(QStringLiteral("RemiseFour")).SetValue(remise);
    tarifs->Fields(QStringLiteral("PaNet")).SetValue(Arrondit(publicPrice * (1 - remise / 100), NombreDecimales("P")));
    return EnregistreModif(tarifs.get()) == 0 ? AjoutTarif::Ajoute : AjoutTarif::Echec;
}

} // namespace purchasing
