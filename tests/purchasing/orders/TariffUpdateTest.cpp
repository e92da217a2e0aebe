/*
 * Checks how prices typed on an order flow back to the supplier's tariff, then to the article and
 * to the works that use it. The order's two-character mode decides whether a tariff is changed or
 * added silently, after a question, with a notice, or not at all. When the tariff is the article's
 * main one, its prices follow and the works containing it are queued, to be priced again at the
 * save. The last test calls the net price update directly, without an order.
 */
#include "OrderFixture.h"

#include "purchasing/orders/TarifsFournisseur.h"

using purchasing::Colonne;

namespace {

class TariffUpdateTest : public OrderTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first: it creates CIMENT, which the work's line refers to.
        OrderTest::SetUp();
        // CIMENT is in a work: a change of its main price queues the work.
        work("DALLE");
        line("DALLE", 1, "CIMENT", 2);
    }
    double tariffField(const QString& fournisseur, const QString& champ)
    {
        return value(QStringLiteral("SELECT %1 FROM ElementPrixAchat WHERE CodeElem = 'CIMENT' AND CodeFour = '%2'")
                         .arg(champ, fournisseur))
            .toDouble();
    }
    // An article line of CIMENT whose price is then typed.
    void changePrice(double prix)
    {
        newOrder();
        commande->EntreLigne(0);
        ASSERT_EQ(commande->ValideReference("CIMENT"), purchasing::Reference::Acceptee);
        // Price and discount are two separate changes, and each one goes through the tariff
        // update. A mode that speaks therefore speaks twice.
        ASSERT_TRUE(commande->ValideCellule(Colonne::Prix, prix));
        ASSERT_TRUE(commande->ValideCellule(Colonne::Remise, 10));
    }
};

TEST_F(TariffUpdateTest, APriceChangeUpdatesTheTariffByTheMode)
{
    struct Case {
        const char* mode;
        int answer;  // to the question of "10"
        bool updated;
        int messages;
    };
    const Case cases[] = {
        {"00", 1, false, 0}, {"01", 1, true, 0}, {"10", 1, true, 2}, {"10", 2, false, 2},
        {"11", 1, true, 2},  // told after each of the two changes
        {"XY", 1, true, 0},  // any other mode: as "01"
    };
    for (const Case& c : cases) {
        // The cases share one database and one order, so the tariff and the article's prices are
        // put back before each.
        base->Execute("DELETE FROM ElementPrixAchat");
        tariff("CIMENT", 1, "DUPONT", 8, 0);
        base->Execute("UPDATE ElementArt SET NumPA = 1, PA = 8, Pr = 8.8, Pv = 12 WHERE Code = 'CIMENT'");
        MessageRecorder messages(c.answer);
        commande->modeTarif = c.mode;
        changePrice(12);
        EXPECT_EQ(messages.texts.size(), c.messages) << c.mode;
        // 12 less 10 % is 10.8 net. The article follows with its own rates, 10 % on the cost and
        // 1.5 on the sale: 10.8 x 1.1 = 11.88 and 10.8 x 1.5 = 16.2.
        EXPECT_DOUBLE_EQ(tariffField("DUPONT", "PAPublic"), c.updated ? 12 : 8) << c.mode << c.answer;
        EXPECT_DOUBLE_EQ(tariffField("DUPONT", "RemiseFour"), c.updated ? 10 : 0) << c.mode;
        EXPECT_DOUBLE_EQ(tariffField("DUPONT", "PaNet"), c.updated ? 10.8 : 8) << c.mode;
        // The article's main tariff: its prices follow.
        EXPECT_DOUBLE_EQ(field("ElementArt", "CIMENT", "PA"), c.updated ? 10.8 : 8) << c.mode;
        EXPECT_DOUBLE_EQ(field("ElementArt", "CIMENT", "Pr"), c.updated ? 11.88 : 8.8) << c.mode;
        EXPECT_DOUBLE_EQ(field("ElementArt", "CIMENT", "Pv"), c.updated ? 16.2 : 12) << c.mode;
        // The flag comes back to false with the order reloaded in changePrice; otherwise the
        // refused "10" case would still see it set by the case before.
        EXPECT_EQ(commande->ouvragesARecalculer, c.updated) << c.mode;
    }
    // The queued work is priced at the save, and the queue emptied.
    EXPECT_EQ(queued(), QStringList{"DALLE"});
    ASSERT_EQ(commande->EnregistreCommande(true), purchasing::Enregistrement::Enregistre);
    EXPECT_TRUE(queued().isEmpty());
    // DALLE uses 2 CIMENT: 2 x 10.8.
    EXPECT_DOUBLE_EQ(field("ElementOuv", "DALLE", "PA"), 21.6);
}

TEST_F(TariffUpdateTest, OnlyTheMainTariffMovesTheArticleAndOnlyInTheCompanyCurrency)
{
    commande->modeTarif = "01";
    // The main tariff is number 1, MARTIN's, while the order goes to DUPONT, whose tariff is
    // number 2.
    tariff("CIMENT", 1, "MARTIN", 8, 0);
    tariff("CIMENT", 2, "DUPONT", 9, 0);
    base->Execute("UPDATE ElementArt SET NumPA = 1 WHERE Code = 'CIMENT'");
    changePrice(12);
    EXPECT_DOUBLE_EQ(tariffField("DUPONT", "PaNet"), 10.8);
    EXPECT_DOUBLE_EQ(field("ElementArt", "CIMENT", "PA"), 8) << "not the main tariff";
    EXPECT_FALSE(commande->ouvragesARecalculer);

    // An order in francs in a company in euros changes no tariff.
    base->Execute("UPDATE DefSte SET DossierEuro = True");
    ChargeParametresSociete();
    newOrder();
    commande->entete.CalculEuro = false;
    commande->EntreLigne(0);
    ASSERT_EQ(commande->ValideReference("CIMENT"), purchasing::Reference::Acceptee);
    ASSERT_TRUE(commande->ValideCellule(Colonne::Prix, 50));
    // Still the 12 typed in the first part; the 50 in francs is not written.
    EXPECT_DOUBLE_EQ(tariffField("DUPONT", "PAPublic"), 12);
}

TEST_F(TariffUpdateTest, ANewArticleLineAddsTheMissingTariffByTheMode)
{
    struct Case {
        const char* mode;
        int answer;
        bool added;
        QStringList titles;
    };
    // An unknown mode adds nothing here, while for a price change it updates silently: the two
    // decisions fall back in opposite ways.
    const Case cases[] = {
        {"00", 1, false, {}},
        {"XY", 1, false, {}},  // any other mode: as "00"
        {"01", 1, true, {}},
        {"10", 1, true, {"Tarif"}},
        {"10", 2, false, {"Tarif"}},
        {"11", 1, true, {"Information"}},
    };
    for (const Case& c : cases) {
        base->Execute("DELETE FROM ElementPrixAchat");
        // MARTIN holds number 1, so the tariff added for DUPONT must take number 2.
        tariff("CIMENT", 1, "MARTIN", 8, 0);
        MessageRecorder messages(c.answer);
        commande->modeTarif = c.mode;
        newOrder();
        commande->EntreLigne(0);
        ASSERT_EQ(commande->ValideReference("CIMENT"), purchasing::Reference::Acceptee);
        ASSERT_TRUE(commande->ValideCellule(Colonne::Prix, 7.456));
        ASSERT_TRUE(commande->ValideCellule(Colonne::Remise, 10));
        commande->RangeLigne();
        EXPECT_EQ(messages.titles, c.titles) << c.mode;
        EXPECT_EQ(count("SELECT COUNT(*) FROM ElementPrixAchat WHERE CodeFour = 'DUPONT'"), c.added ? 1 : 0) << c.mode;
        if (c.added) {
            EXPECT_EQ(value("SELECT NumPA FROM ElementPrixAchat WHERE CodeFour = 'DUPONT'").toInt(), 2);
            EXPECT_EQ(value("SELECT RefElemFour FROM ElementPrixAchat WHERE CodeFour = 'DUPONT'").toString(), "CIMENT");
            EXPECT_DOUBLE_EQ(tariffField("DUPONT", "PAPublic"), 7.46) << c.mode;  // the price typed, to the totals decimals
            // 7.456 less 10 % is 6.7104, so 6.71.
            EXPECT_DOUBLE_EQ(tariffField("DUPONT", "PaNet"), 6.71) << c.mode;
        }
        // Leaving the line again asks nothing more.
        commande->EntreLigne(0);
        commande->RangeLigne();
        // Holds for a refused question as well: after answer 2 no tariff exists, yet the line does
        // not ask again.
        EXPECT_EQ(messages.titles, c.titles) << c.mode;
    }
}

TEST_F(TariffUpdateTest, AFourthTariffIsRefusedAndWritesNothing)
{
    // Three tariffs, none of them DUPONT's, so the line calls for a fourth. Mode "01" adds without
    // a word, so the one message recorded is the refusal.
    tariff("CIMENT", 1, "MARTIN", 8, 0);
    tariff("CIMENT", 2, "AUTRE", 8, 0);
    tariff("CIMENT", 3, "TIERS", 8, 0);
    commande->modeTarif = "01";
    MessageRecorder messages;
    newOrder();
    articleLine(0, "CIMENT");
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], shown("i#Le nombre de tarifs fournisseur@pour un article est limité à 3.@@"
                                 "Ce tarif fournisseur n'a pu être@ajouté pour cet article."));
    EXPECT_EQ(messages.titles[0], "Information");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ElementPrixAchat"), 3);
}

TEST_F(TariffUpdateTest, ANetPriceFindsThePublicPriceBackFromTheDiscount)
{
    struct Case {
        const char* name;
        int numero;  // the tariff's number; the article's main one is 1
        double remise;
        double net;
        double expectedPublic;
    };
    // The public price is the net divided by what the discount leaves: 8 / 0.8 = 10, 7 / 0.7 = 10,
    // and 5 / 0.67 = 7.4627, so 7.46. At 100 % the divisor would be zero, and the public price
    // stays at the 40 set below.
    const Case cases[] = {
        {"main tariff, 20 %", 1, 20, 8, 10},
        {"other tariff, no discount", 2, 0, 7.5, 7.5},
        {"main tariff, 100 %: no public price to find", 1, 100, 6, 40},
        {"rounded to the unit prices", 2, 30, 7, 10},
        {"33 %", 2, 33, 5, 7.46},
    };
    for (const Case& c : cases) {
        base->Execute("DELETE FROM ElementPrixAchat");
        // Without this, a work queued by a main tariff case would still be there for a case that
        // must queue none.
        base->Execute("DELETE FROM OuvrageRecalcul");
        tariff("CIMENT", c.numero, "DUPONT", 40, c.remise);
        base->Execute("UPDATE ElementArt SET NumPA = 1, PA = 8, Pr = 8.8, Pv = 12 WHERE Code = 'CIMENT'");
        MessageRecorder messages;
        bool marques = false;
        ASSERT_TRUE(purchasing::MajTarifNetFour(*base, "DUPONT", "CIMENT", c.net, marques)) << c.name;
        EXPECT_TRUE(messages.texts.isEmpty()) << c.name;
        EXPECT_DOUBLE_EQ(tariffField("DUPONT", "PaNet"), c.net) << c.name;
        EXPECT_DOUBLE_EQ(tariffField("DUPONT", "PAPublic"), c.expectedPublic) << c.name;
        EXPECT_DOUBLE_EQ(tariffField("DUPONT", "RemiseFour"), c.remise) << c.name;
        // NumPA is set to 1 above, so only tariff number 1 moves the article, queues DALLE and
        // sets the flag.
        const bool principal = c.numero == 1;
        EXPECT_DOUBLE_EQ(field("ElementArt", "CIMENT", "PA"), principal ? c.net : 8) << c.name;
        EXPECT_DOUBLE_EQ(field("ElementArt", "CIMENT", "Pr"), principal ? Arrondit(c.net * 1.1, 2) : 8.8) << c.name;
        EXPECT_DOUBLE_EQ(field("ElementArt", "CIMENT", "Pv"), principal ? Arrondit(c.net * 1.5, 2) : 12) << c.name;
        EXPECT_EQ(marques, principal) << c.name;
        EXPECT_EQ(queued(), principal ? QStringList{"DALLE"} : QStringList{}) << c.name;
    }
    bool marques = false;
    // DUPONT's tariff is the only one left, so for MARTIN there is nothing to update and the call
    // returns false.
    EXPECT_FALSE(purchasing::MajTarifNetFour(*base, "MARTIN", "CIMENT", 5, marques)) << "no tariff";
}

} // namespace
