#include "company/settings/Monnaie.h"
#include "purchasing/orders/DeviseCommande.h"

#include "OrderFixture.h"

using purchasing::Colonne;
using purchasing::Reference;

namespace {

using LinePricingTest = OrderTest;

// The price is looked up in the order's supplier's tariffs, then in the article's tariff numbered
// NumPA, then in the article's own PA. A NumPA that matches no tariff does not fall through to PA:
// CLOU has a PA of 0.2 but comes out at 0.
TEST_F(LinePricingTest, ANewArticleLineIsPricedFromTheTariffs)
{
    // MARTIN's 9 is there to be passed over: with NumPA at 2, CIMENT must come out at AUTRE's 11
    // less 5 %, not at its first tariff.
    tariff("CIMENT", 1, "MARTIN", 9, 0);
    tariff("CIMENT", 2, "AUTRE", 11, 5);
    tariff("SABLE", 1, "DUPONT", 4.5, 12);
    add("ElementArt", {{"Code", "VIS"}, {"Type", "F"}, {"PA", 0.35}});
    add("ElementArt", {{"Code", "CLOU"}, {"Type", "F"}, {"PA", 0.2}, {"NumPA", 3}});
    base->Execute("UPDATE ElementArt SET NumPA = 2 WHERE Code = 'CIMENT'");
    struct Case {
        const char* article;
        double prix, remise;
    };
    const Case cases[] = {
        {"SABLE", 4.5, 12},  // the supplier's own tariff
        {"CIMENT", 11, 5},   // none of DUPONT: the article's main tariff, number 2
        {"VIS", 0.35, 0},    // no main tariff: the article's PA, no discount
        {"CLOU", 0, 0},      // a main tariff that is missing: no price
    };
    newOrder();
    for (const Case& c : cases) {
        commande->EntreLigne(0);
        ASSERT_EQ(commande->ValideReference(c.article), Reference::Acceptee) << c.article;
        const purchasing::LigneCommande& l = commande->tampon();
        EXPECT_DOUBLE_EQ(l.PA, c.prix) << c.article;
        EXPECT_DOUBLE_EQ(l.Remise, c.remise) << c.article;
        EXPECT_DOUBLE_EQ(l.Qte, 1) << c.article;
        EXPECT_EQ(l.TypeLig, "F");
    }
    commande->EntreLigne(0);
    // The code is matched whatever its case, and the line keeps the article's spelling, not the
    // typed one.
    ASSERT_EQ(commande->ValideReference("ciment"), Reference::Acceptee);
    EXPECT_EQ(commande->tampon().CodeElem, "CIMENT");
    EXPECT_EQ(commande->tampon().Libelle, "Ciment gris 35 kg") << "line breaks become one blank";
    EXPECT_EQ(commande->tampon().Unite, "U");
    EXPECT_EQ(commande->tampon().CodeTva, 2);
}

TEST_F(LinePricingTest, RefusedReferencesLeaveTheLineAsItWas)
{
    newOrder();
    articleLine(0, "SABLE");
    // Declared once the line is set up, so that the count of one covers the refused references
    // alone.
    MessageRecorder messages;
    commande->EntreLigne(0);
    EXPECT_EQ(commande->ValideReference("POSE"), Reference::Refusee);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], shown("!#Une commande fournisseur ne concerne@que les fournitures."));
    EXPECT_EQ(messages.titles[0], "Référence invalide");
    EXPECT_EQ(commande->ValideReference("INCONNU"), Reference::Inconnue);
    EXPECT_EQ(messages.texts.size(), 1) << "an unknown article is the caller's existence check to tell";
    // ValideCellule reports the unknown reference as a plain false, and the buffer still holds
    // SABLE after all three attempts.
    EXPECT_FALSE(commande->ValideCellule(Colonne::Reference, "INCONNU"));
    EXPECT_EQ(commande->tampon().CodeElem, "SABLE");
}

// One formula for the amount: at entry, after a reload and in print.
TEST_F(LinePricingTest, TheLineAmountIsTheSameAtEntryAfterReloadAndInPrint)
{
    struct Case {
        double prix, remise, qte, net, montant;
    };
    // The net price is rounded to cents before it is multiplied: 0.99 less 15 % is 0.8415, kept as
    // 0.84, and ten of them make 8.40.
    const Case cases[] = {
        {10, 10, 3, 9, 27},
        {0.99, 15, 10, 0.84, 8.40},  // rounding once would give 8.42
    };
    for (const Case& c : cases) {
        newOrder();
        commande->EntreLigne(0);
        ASSERT_EQ(commande->ValideReference("SABLE"), Reference::Acceptee);
        // Price, discount and quantity come after the reference, because accepting an article
        // fills in all three.
        ASSERT_TRUE(commande->ValideCellule(Colonne::Prix, c.prix));
        ASSERT_TRUE(commande->ValideCellule(Colonne::Remise, c.remise));
        ASSERT_TRUE(commande->ValideCellule(Colonne::Quantite, c.qte));
        EXPECT_DOUBLE_EQ(commande->tampon().Montant, c.montant) << c.prix;
        ASSERT_EQ(commande->EnregistreCommande(true), purchasing::Enregistrement::Enregistre);
        EXPECT_DOUBLE_EQ(value("SELECT PaNet FROM CmdFouLigne").toDouble(), c.net);

        ASSERT_TRUE(commande->ChargeCommande("CF000001"));
        EXPECT_DOUBLE_EQ(commande->lignes[0].Montant, c.montant) << c.prix;
        // The next case needs empty tables: its order must be numbered CF000001 again, and the
        // PaNet query has no WHERE.
        base->Execute("DELETE FROM CmdFou");
        base->Execute("DELETE FROM CmdFouLigne");
        base->Execute("DELETE FROM CmdFouSuiv");
    }
}

TEST_F(LinePricingTest, LineKindsFollowWhatALineWithoutReferenceHolds)
{
    // The default code 1 differs from the 2 typed below, so the free line's code can only come
    // from the default.
    EcritTvaDefaut(1);
    newOrder();
    commande->EntreLigne(0);
    purchasing::LigneCommande& l = commande->tampon();
    ASSERT_TRUE(commande->ValideCellule(Colonne::Libelle, "Livraison le matin"));
    EXPECT_EQ(l.TypeLig, "I");
    // On an information line these entries are accepted, yet their values are dropped.
    ASSERT_TRUE(commande->ValideCellule(Colonne::Unite, "M2"));
    ASSERT_TRUE(commande->ValideCellule(Colonne::Tva, 2));
    EXPECT_EQ(l.Unite, "") << "an information line has no unit";
    EXPECT_EQ(l.CodeTva, 0);

    ASSERT_TRUE(commande->ValideCellule(Colonne::Quantite, 2));
    EXPECT_EQ(l.TypeLig, "N");
    EXPECT_EQ(l.CodeTva, 1) << "a free line takes the default VAT code";
    ASSERT_TRUE(commande->ValideCellule(Colonne::Unite, "M2"));
    EXPECT_EQ(l.Unite, "M2");

    ASSERT_TRUE(commande->ValideCellule(Colonne::Quantite, 0));
    EXPECT_EQ(l.TypeLig, "I");
    EXPECT_EQ(l.Unite, "") << "back to information: unit and VAT go";
    EXPECT_EQ(l.CodeTva, 0);
    // With the quantity already at 0, clearing the label leaves nothing on the line, hence no
    // kind.
    ASSERT_TRUE(commande->ValideCellule(Colonne::Libelle, ""));
    EXPECT_EQ(l.TypeLig, "");
}

TEST_F(LinePricingTest, VatIsRoundedLineByLine)
{
    struct Case {
        const char* name;
        QVector<purchasing::LigneCommande> lignes;
        double ht, tva, ttc;
    };
    purchasing::LigneCommande dixCentimes;
    dixCentimes.Montant = 0.10;
    dixCentimes.CodeTva = 1;
    purchasing::LigneCommande ligne;
    ligne.Montant = 27;
    ligne.CodeTva = 2;
    purchasing::LigneCommande information;
    information.Libelle = "Texte";
    const Case cases[] = {
        {"three lines of 0.10 at 5.5 %", {dixCentimes, dixCentimes, dixCentimes}, 0.30, 0.03, 0.33},
        {"27.00 at 20 %", {ligne, information}, 27, 5.40, 32.40},
        {"no line", {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const purchasing::TotauxCommande t = purchasing::CalculePied(c.lignes, true);
        EXPECT_DOUBLE_EQ(t.totalHT, c.ht) << c.name;
        EXPECT_DOUBLE_EQ(t.totalTVA, c.tva) << c.name;
        EXPECT_DOUBLE_EQ(t.totalTTC, c.ttc) << c.name;
    }
}

TEST_F(LinePricingTest, AnOrderInTheOtherCurrencyIsPricedAtTheRate)
{
    tariff("SABLE", 1, "DUPONT", 10, 0);
    base->Execute("UPDATE DefSte SET DossierEuro = True");
    // The update went straight to the table, so the settings are loaded again before the order is
    // opened.
    ChargeParametresSociete();
    newOrder();
    commande->entete.CalculEuro = false;
    commande->EntreLigne(0);
    ASSERT_EQ(commande->ValideReference("SABLE"), Reference::Acceptee);
    EXPECT_DOUBLE_EQ(commande->tampon().PA, Arrondit(10 * currentEuroRate(), 2));
    // The way back divides the rounded price by the rate without rounding again, so it may differ
    // slightly from 10.
    EXPECT_DOUBLE_EQ(purchasing::VersDeviseSociete(commande->tampon().PA, false), commande->tampon().PA / currentEuroRate());
}

} // namespace
