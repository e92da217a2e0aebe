/*
 * Checks how a saved order enters the stock, and what the print layouts get back when they ask
 * about an order. MajStock writes one movement per article line and updates the article's quantity
 * and weighted average price. Called again, it first takes its own earlier entry out, so the
 * result depends on the order as it stands and not on the number of calls. The failure test breaks
 * single writes of that sequence and expects the state from before the call. The print test needs
 * no saved order, as its values come from two maps.
 */
#include "company/settings/Monnaie.h"
#include "platform/dao/WriteFault.h"
#include "platform/runtime/RuntimeError.h"
#include "purchasing/orders/OrderPrintAnswers.h"

#include "OrderFixture.h"

using purchasing::Colonne;
using purchasing::Enregistrement;

namespace {

class OrderStockTest : public OrderTest {
protected:
    double stock(const QString& code, const QString& champ)
    {
        return value(QStringLiteral("SELECT %1 FROM ElementStock WHERE CodeElem = '%2'").arg(champ, code)).toDouble();
    }
    // CIMENT held 10 at 5.00; an order of 10 CIMENT at 8.00 and 4 SABLE.
    void savedOrder()
    {
        // Only CIMENT has a stock row beforehand; SABLE has none, so the entry has to create it.
        add("ElementStock", {{"CodeElem", "CIMENT"}, {"QttAppro", 10}, {"QttConso", 0}, {"PAMP", 5}});
        newOrder();
        commande->EntreLigne(0);
        ASSERT_EQ(commande->ValideReference("CIMENT"), purchasing::Reference::Acceptee);
        ASSERT_TRUE(commande->ValideCellule(Colonne::Quantite, 10));
        commande->RangeLigne();
        articleLine(1, "SABLE", 4);
        commande->EntreLigne(2);
        // A text and a price without an article: the line counts in the order but has nothing to
        // stock.
        ASSERT_TRUE(commande->ValideCellule(Colonne::Libelle, "Port"));
        ASSERT_TRUE(commande->ValideCellule(Colonne::Prix, 15));
        commande->RangeLigne();
        ASSERT_EQ(commande->EnregistreCommande(true), Enregistrement::Enregistre);
    }
    const QDate day{2026, 4, 7};
};

TEST_F(OrderStockTest, EnteringAnOrderTwiceLeavesTheStockAsTheFirstTime)
{
    savedOrder();
    ASSERT_TRUE(commande->MajStock(day));
    EXPECT_DOUBLE_EQ(stock("CIMENT", "QttAppro"), 20);
    // (10 x 5 + 10 x 8) / 20 = 6.5. SABLE had no stock, so its average is simply its price, 3.
    EXPECT_DOUBLE_EQ(stock("CIMENT", "PAMP"), 6.5);
    EXPECT_DOUBLE_EQ(stock("SABLE", "QttAppro"), 4);
    EXPECT_DOUBLE_EQ(stock("SABLE", "PAMP"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ElementMvtStock"), 2) << "the free line moves no stock";
    EXPECT_EQ(value("SELECT Info FROM ElementMvtStock").toString(), "Commande Fournisseur [CF000001]");
    EXPECT_EQ(value("SELECT Provenance FROM ElementMvtStock").toString(), "C");
    EXPECT_EQ(value("SELECT Fournisseur FROM ElementMvtStock").toString(), "DUPONT");
    EXPECT_EQ(value("SELECT Date FROM ElementMvtStock").toDate(), day);

    ASSERT_TRUE(commande->MajStock(day));
    // Adding without taking the first entry out would give 30 here, and four movements below.
    EXPECT_DOUBLE_EQ(stock("CIMENT", "QttAppro"), 20);
    EXPECT_DOUBLE_EQ(stock("CIMENT", "PAMP"), 6.5);
    EXPECT_DOUBLE_EQ(stock("SABLE", "QttAppro"), 4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ElementMvtStock"), 2);

    // A changed quantity replaces the earlier entry.
    commande->EntreLigne(0);
    ASSERT_TRUE(commande->ValideCellule(Colonne::Quantite, 30));
    ASSERT_EQ(commande->EnregistreCommande(true), Enregistrement::Enregistre);
    ASSERT_TRUE(commande->MajStock(day));
    EXPECT_DOUBLE_EQ(stock("CIMENT", "QttAppro"), 40);
    EXPECT_DOUBLE_EQ(stock("CIMENT", "PAMP"), 7.25);  // (10 x 5 + 30 x 8) / 40
    EXPECT_EQ(count("SELECT COUNT(*) FROM ElementMvtStock"), 2);
}

TEST_F(OrderStockTest, AnOrderInFrancsEntersEuroPrices)
{
    base->Execute("UPDATE DefSte SET DossierEuro = True");
    ChargeParametresSociete();
    newOrder();
    commande->entete.CalculEuro = false;
    commande->EntreLigne(0);
    ASSERT_EQ(commande->ValideReference("SABLE"), purchasing::Reference::Acceptee);
    ASSERT_TRUE(commande->ValideCellule(Colonne::Prix, 65.60));
    ASSERT_TRUE(commande->ValideCellule(Colonne::Remise, 10));
    ASSERT_TRUE(commande->ValideCellule(Colonne::Quantite, 2));
    // The line has not been left with RangeLigne; the save takes it as it stands.
    ASSERT_EQ(commande->EnregistreCommande(true), Enregistrement::Enregistre);
    ASSERT_TRUE(commande->MajStock(day));
    // 65.60 less 10 % is 59.04 francs, which is then divided by the euro rate and rounded to 2
    // decimals.
    EXPECT_DOUBLE_EQ(value("SELECT PA FROM ElementMvtStock").toDouble(), Arrondit(59.04 / currentEuroRate(), 2));
}

TEST_F(OrderStockTest, AFailedEntryUndoesTheWholeUpdate)
{
    savedOrder();
    ASSERT_TRUE(commande->MajStock(day));
    MessageRecorder messages;
    // Undo of each entry, the deletion of the old movements, then a movement
    // and a stock row per article.
    for (int failing : {1, 2, 3, 4, 7}) {
        // The number says which write fails. 1 and 2 are the undo of the two articles, 3 the
        // deletion, 4 the first new movement and 7 the last stock row, so the failure is tried at
        // the start, in the middle and at the very end.
        bool written = true;
        try {
            dao::faults::WriteFault fault(failing);
            written = commande->MajStock(day);
        } catch (const runtime::RuntimeError&) {
            // An exception and a false return both count as a failure; what matters is the state
            // left behind.
            written = false;
        }
        EXPECT_FALSE(written) << failing;
        // These are the figures of the first entry. A partial undo would show as 10 in stock, or
        // as missing movements.
        EXPECT_DOUBLE_EQ(stock("CIMENT", "QttAppro"), 20) << failing;
        EXPECT_DOUBLE_EQ(stock("CIMENT", "PAMP"), 6.5) << failing;
        EXPECT_DOUBLE_EQ(stock("SABLE", "QttAppro"), 4) << failing;
        EXPECT_EQ(count("SELECT COUNT(*) FROM ElementMvtStock"), 2) << failing;
    }
}

TEST_F(OrderStockTest, ThePrintAnswers)
{
    QMap<QString, QVariant> ligne{{"PA", 0.99}, {"Remise", 15}, {"Qte", 10}};
    QMap<QString, QVariant> entete{{"TotalTTC", 120.5}, {"NetAPayer", 100}};
    // The maps are captured by reference, so removing a value later changes what the same object
    // answers.
    purchasing::OrderPrintAnswers r("CF000001", [&](const QString& source, const QString& champ) {
        return source == "Ligne" ? ligne.value(champ) : source == "Commande" ? entete.value(champ) : QVariant();
    });
    r.FROMZUVIMPR(1, {});
    EXPECT_EQ(r.FROMZUVIMPR(2, {"CODECOURANT"}).toString(), "CF000001");
    // The code is given once, then "_VIDE" until call 1 arms it again.
    EXPECT_EQ(r.FROMZUVIMPR(2, {"CODECOURANT"}).toString(), "_VIDE");
    r.FROMZUVIMPR(1, {});
    EXPECT_EQ(r.FROMZUVIMPR(2, {"CODECOURANT"}).toString(), "CF000001");
    // The net price is rounded before it is multiplied: 0.99 less 15 % is 0.8415, so 0.84, and ten
    // make 8.40. Rounding only at the end would not give this amount.
    EXPECT_DOUBLE_EQ(r.FROMZUVIMPR(3, {1}).toDouble(), 8.40) << "the line amount of the entry";
    // The total less the net to pay: 120.5 - 100.
    EXPECT_DOUBLE_EQ(r.FROMZUVIMPR(3, {2}).toDouble(), 20.5);
    EXPECT_EQ(r.FROMZUVIMPR(7, {}).toString(), "#,0.00;;# 2");
    EXPECT_FALSE(r.FROMZUVIMPR(2, {"NOMTABLE"}).isValid());
    // The VAT number of the SIRET the layout hands over; none without one.
    EXPECT_EQ(r.FROMZUVIMPR(2, {"TVAINTRACOMMUNAUTAIRE", "41852367900024"}).toString(), "FR42418523679");
    // In the number above, 42 is the key of the first nine digits: 418523679 leaves 10 when
    // divided by 97, and 12 + 3 x 10 = 42. Without a SIRET the answer is an empty text.
    EXPECT_EQ(r.FROMZUVIMPR(2, {"TVAINTRACOMMUNAUTAIRE", QVariant()}).toString(), "");

    // A layout whose "Commande" source has no net to pay: 0, never an error.
    entete.remove("NetAPayer");
    EXPECT_DOUBLE_EQ(r.FROMZUVIMPR(3, {2}).toDouble(), 120.5);
    // Quantities go to 3 decimals, and the print format follows.
    settings("S", 3, 2, 2);
    EXPECT_EQ(purchasing::FormatQuantiteImpression(), "#,0.000;;# 1");
}

} // namespace
