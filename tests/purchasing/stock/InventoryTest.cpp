/*
 * Checks the arithmetic and the writes behind a stock inventory, first on plain values, then
 * against the test database. CalculeInventaire works on one ValeursInventaire in memory, with no
 * database passed in. EnregistreInventaire stores the figures of one article, LitInventaire reads
 * them back, and AppliqueMajInventaire lays a partial MajInventaire over an existing row. SetUp
 * gives three articles a stock row and leaves NEUF without one, so that a missing row can be told
 * from a row of zeros.
 */
#include "purchasing/inventory/Inventaire.h"

#include "StockFixture.h"

namespace {

using purchasing::ChampInventaire;
using purchasing::MajInventaire;
using purchasing::ValeursInventaire;

class InventoryTest : public StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        for (const char* code : {"CIMENT", "SABLE", "GRAVIER", "NEUF"})
            article(code, "F", 8, 8, 10);
        stock("CIMENT", 10, 5, 4, 2, 6);    // stock 5
        stock("SABLE", 2, 5, 3, 1, 4);      // stock -3
        stock("GRAVIER", 10, 4, 6, 3, 8);   // stock 6
    }
};

TEST_F(InventoryTest, OneFieldChangedRecomputesTheOthers)
{
    struct Case {
        const char* name;
        ChampInventaire champ;
        double saisie;
        bool accepted;
        double appro, conso, pamp, valeur;
    };
    // From supplied 10, consumed 4, average 5.
    const Case cases[] = {
        {"stock down", ChampInventaire::Stock, 2, true, 10, 8, 5, 10},
        {"stock up", ChampInventaire::Stock, 9, true, 13, 4, 5, 45},
        {"stock negative", ChampInventaire::Stock, -2, true, 10, 12, 5, 0},
        {"supplied", ChampInventaire::Appro, 20, true, 20, 4, 5, 80},
        {"consumed", ChampInventaire::Conso, 12, true, 10, 12, 5, 0},
        {"average", ChampInventaire::Pamp, 7, true, 10, 4, 7, 42},
        {"value", ChampInventaire::Valeur, 40, true, 10, 4, 6.67, 40.02},
    };
    // A typed stock is reached by raising one total, not by lowering the other: from 10 - 4 = 6, a
    // stock of 2 raises consumed to 8, and a stock of 9 raises supplied to 13. A negative stock is
    // accepted but valued at 0. A typed value sets the average instead: 40 / 6 rounds to 6.67, so
    // the value reads back as 6 * 6.67 = 40.02.
    for (const Case& c : cases) {
        ValeursInventaire v{10, 4, 5, 0, 0};
        EXPECT_EQ(purchasing::CalculeInventaire(v, c.champ, c.saisie), c.accepted) << c.name;
        EXPECT_DOUBLE_EQ(v.appro, c.appro) << c.name;
        EXPECT_DOUBLE_EQ(v.conso, c.conso) << c.name;
        EXPECT_DOUBLE_EQ(v.pamp, c.pamp) << c.name;
        EXPECT_NEAR(v.valeur(), c.valeur, 1e-9) << c.name;
    }
    // Supplied and consumed are both 4, so the stock is 0 and no average could give a value of 30.
    // The call must refuse and leave the average at 5.
    ValeursInventaire vide{4, 4, 5, 0, 0};
    EXPECT_FALSE(purchasing::CalculeInventaire(vide, ChampInventaire::Valeur, 30)) << "no stock to value";
    EXPECT_DOUBLE_EQ(vide.pamp, 5);
}

TEST_F(InventoryTest, SavingOneArticleWritesItsRowAndNoMovement)
{
    // The figures go in the order supplied, consumed, average, threshold, rolling stock. The
    // average of 0 is the one figure not written here: the row keeps its 6.
    ASSERT_TRUE(purchasing::EnregistreInventaire(*base, "GRAVIER", {12, 5, 0, 4, 9}));
    EXPECT_DOUBLE_EQ(state("GRAVIER", "QttAppro"), 12);
    EXPECT_DOUBLE_EQ(state("GRAVIER", "QttConso"), 5);
    EXPECT_DOUBLE_EQ(state("GRAVIER", "PAMP"), 6) << "an average of 0 leaves the stored one";
    EXPECT_DOUBLE_EQ(state("GRAVIER", "SeuilSecu"), 4);
    EXPECT_DOUBLE_EQ(state("GRAVIER", "QteNormale"), 9);

    // NEUF has no stock row before this call, so the save has to create one.
    ASSERT_TRUE(purchasing::EnregistreInventaire(*base, "NEUF", {3, 0, 2.5, 0, 0}));
    EXPECT_DOUBLE_EQ(state("NEUF", "QttAppro"), 3);
    EXPECT_DOUBLE_EQ(state("NEUF", "PAMP"), 2.5);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ElementMvtStock"), 0);

    const auto lu = purchasing::LitInventaire(*base, "CIMENT");
    ASSERT_TRUE(lu);
    EXPECT_DOUBLE_EQ(lu->stock(), 5);
    EXPECT_DOUBLE_EQ(lu->valeur(), 20);
    EXPECT_FALSE(purchasing::LitInventaire(*base, "AUTRE"));
}

TEST_F(InventoryTest, AGlobalUpdateWritesOnlyTheValuesGiven)
{
    using R = purchasing::ResultatMaj;
    // The stock alone set to 0: a stock of 5 is consumed, a stock of -3 supplied.
    MajInventaire zero;
    zero.stock = 0;
    // CIMENT goes from 10 - 5 to 10 - 10, and SABLE from 2 - 5 to 5 - 5. NEUF has no row to
    // correct: the result is SansStock and no row is created for it.
    EXPECT_EQ(purchasing::AppliqueMajInventaire(*base, "CIMENT", zero), R::MisAJour);
    EXPECT_EQ(purchasing::AppliqueMajInventaire(*base, "SABLE", zero), R::MisAJour);
    EXPECT_EQ(purchasing::AppliqueMajInventaire(*base, "NEUF", zero), R::SansStock);
    EXPECT_DOUBLE_EQ(state("CIMENT", "QttAppro"), 10);
    EXPECT_DOUBLE_EQ(state("CIMENT", "QttConso"), 10);
    EXPECT_DOUBLE_EQ(state("SABLE", "QttAppro"), 5);
    EXPECT_DOUBLE_EQ(state("SABLE", "QttConso"), 5);
    EXPECT_DOUBLE_EQ(state("CIMENT", "PAMP"), 4) << "left alone";
    EXPECT_TRUE(value("SELECT CodeElem FROM ElementStock WHERE CodeElem = 'NEUF'").isNull());

    // Threshold 10 over rolling stock 5: those two stay, the rest is written.
    MajInventaire seuils;
    seuils.seuil = 10;
    seuils.normale = 5;
    seuils.pamp = 0;
    seuils.appro = 20;
    // The threshold and the rolling stock are refused as a pair, yet the update still counts as
    // MisAJour because the average and the supplied total are written. Unlike in
    // EnregistreInventaire, an average of 0 is stored here.
    EXPECT_EQ(purchasing::AppliqueMajInventaire(*base, "GRAVIER", seuils), R::MisAJour);
    EXPECT_DOUBLE_EQ(state("GRAVIER", "SeuilSecu"), 3);
    EXPECT_DOUBLE_EQ(state("GRAVIER", "QteNormale"), 8);
    EXPECT_DOUBLE_EQ(state("GRAVIER", "PAMP"), 0) << "a 0 given forces 0";
    EXPECT_DOUBLE_EQ(state("GRAVIER", "QttAppro"), 20);
    EXPECT_DOUBLE_EQ(state("GRAVIER", "QttConso"), 4);

    // One of the two given: checked against the row's other.
    MajInventaire seuilSeul;
    seuilSeul.seuil = 9;
    // The row still holds a rolling stock of 8. A threshold of 9 exceeds it and leaves nothing to
    // write, hence Inchange; 7 fits under 8 and is written.
    EXPECT_EQ(purchasing::AppliqueMajInventaire(*base, "GRAVIER", seuilSeul), R::Inchange);
    seuilSeul.seuil = 7;
    EXPECT_EQ(purchasing::AppliqueMajInventaire(*base, "GRAVIER", seuilSeul), R::MisAJour);
    EXPECT_DOUBLE_EQ(state("GRAVIER", "SeuilSecu"), 7);
    EXPECT_DOUBLE_EQ(state("GRAVIER", "QteNormale"), 8);
}

TEST_F(InventoryTest, TheClosingMessageCountsTheArticles)
{
    EXPECT_EQ(purchasing::MessageMajInventaire(0), "i#Aucun élément n'a été mis à jour.");
    EXPECT_EQ(purchasing::MessageMajInventaire(1), "i#1 élément a été mis à jour.");
    EXPECT_EQ(purchasing::MessageMajInventaire(12), "i#12 éléments ont été mis à jour.");
    // A fresh update holds no value at all, which differs from one holding zeros: a 0 is a value
    // to write.
    EXPECT_TRUE(MajInventaire{}.vide());
}

} // namespace
