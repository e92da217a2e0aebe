/*
 * Checks that the articles and works named by an estimate travel from the site library to the
 * office library with what they depend on. The fixture seeds site, each test calls
 * transferElements for D1, and the results are then read back from office through SQL. One test
 * passes the returned list of works on to recalculeOuvrages, while the other gives office a row of
 * its own first and converts prices on the way.
 */
#include "estimate_tools/transfer/LibraryTransfer.h"

#include "TransferFixture.h"

#include "platform/dao/Database.h"

using namespace transfer;

namespace {

// The site's library gives its elements to the office, open as the company.
class LibraryTransferTest : public TransferTest {
protected:
    void SetUp() override
    {
        // Runs first because it creates the two databases written to below.
        TransferTest::SetUp();
        estimate(*site, QStringLiteral("D1")); // uses TUILE (article) and FAITAGE (work)
        // The prices agree with each other: 6.55957 plus 10 % is 7.22, and 7.22 plus 20 % is 8.66.
        add(*site, "ElementArt", {{"Code", "TUILE"}, {"Type", "F"}, {"PA", 6.55957}, {"Fg", 10.0}, {"Ben", 20.0},
                                  {"Pr", 7.22}, {"Pv", 8.66}});
        add(*site, "ElementPrixAchat", {{"CodeElem", "TUILE"}, {"NumPA", 1}, {"PAPublic", 13.11914}});
        add(*site, "ElementArt", {{"Code", "MO"}, {"Type", "M"}, {"PA", 20.0}, {"Pr", 25.0}, {"Pv", 30.0}});
        // Its stored prices are stale: the receiving side prices it again.
        add(*site, "ElementOuv", {{"Code", "FAITAGE"}, {"Pv", 0.0}});
        add(*site, "ElementCompo", {{"CodeOuv", "FAITAGE"}, {"NumLig", 1}, {"CodeCompo", "TUILE"}, {"Quantite", 4.0}});
        // No line of D1 names MO, so it can reach office only through the composition of FAITAGE.
        add(*site, "ElementCompo", {{"CodeOuv", "FAITAGE"}, {"NumLig", 2}, {"CodeCompo", "MO"}, {"Quantite", 0.5}});
    }
};

TEST_F(LibraryTransferTest, AWorkArrivesWithItsComponentsAndIsPricedThere)
{
    const OuvragesCopies copies = transferElements(Cotes{*site, *office, Import}, QStringLiteral("D1"));
    EXPECT_EQ(copies.ouvrages, QStringList{"FAITAGE"});
    recalculeOuvrages(copies);
    EXPECT_EQ(column(*office, QStringLiteral("SELECT Code FROM ElementArt ORDER BY Code")), QStringList({"MO", "TUILE"}));
    EXPECT_EQ(column(*office, QStringLiteral("SELECT CodeCompo FROM ElementCompo WHERE CodeOuv = 'FAITAGE' ORDER BY NumLig")),
              QStringList({"TUILE", "MO"}));
    EXPECT_EQ(column(*office, QStringLiteral("SELECT CodeElem FROM ElementPrixAchat")), QStringList{"TUILE"});
    // Pv is 0 in site, so a positive value can only come from pricing in office.
    EXPECT_GT(value(*office, QStringLiteral("SELECT Pv FROM ElementOuv WHERE Code = 'FAITAGE'")).toDouble(), 0);
    EXPECT_EQ(value(*office, QStringLiteral("SELECT Count(*) FROM OuvrageRecalcul")).toInt(), 0);
}

TEST_F(LibraryTransferTest, ElementsAlreadyThereAreKeptAndPricesConvertedBetweenCurrencies)
{
    // Office holds MO at 3.0 and site at 20.0, so overwriting the row would show.
    add(*office, "ElementArt", {{"Code", "MO"}, {"Type", "M"}, {"PA", 3.0}});
    const Cotes cotes{*site, *office, Import, false, true, 6.55957, 2};
    transferElements(cotes, QStringLiteral("D1"));
    EXPECT_DOUBLE_EQ(value(*office, QStringLiteral("SELECT PA FROM ElementArt WHERE Code = 'MO'")).toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(value(*office, QStringLiteral("SELECT PA FROM ElementArt WHERE Code = 'TUILE'")).toDouble(), 1.0);
    // 7.22 / 6.55957 is about 1.1007, which gives 1.1 at two decimals; likewise 8.66 becomes 1.32.
    EXPECT_DOUBLE_EQ(value(*office, QStringLiteral("SELECT Pr FROM ElementArt WHERE Code = 'TUILE'")).toDouble(), 1.1);
    EXPECT_DOUBLE_EQ(value(*office, QStringLiteral("SELECT Pv FROM ElementArt WHERE Code = 'TUILE'")).toDouble(), 1.32);
    // The site row sets no coef; the expected value equals the converted Pv over PA, 1.32 / 1.0.
    EXPECT_DOUBLE_EQ(value(*office, QStringLiteral("SELECT coef FROM ElementArt WHERE Code = 'TUILE'")).toDouble(), 1.32);
    EXPECT_DOUBLE_EQ(value(*office, QStringLiteral("SELECT PAPublic FROM ElementPrixAchat")).toDouble(), 2.0);
}

} // namespace
