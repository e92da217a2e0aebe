/*
 * Checks the purchase price grid of an article, first in memory and then against its stored rows.
 * A row holds a supplier with a public price, a discount and a net price; validating a cell
 * recalculates the others and, on the default row, passes the cost to the article through a host
 * stub that logs each call. The opposite direction, a cost typed on the article, goes through
 * `ModifPaNetExterne`. Loading and writing keep a row's position as its NumPA, and a write
 * replaces an article's rows entirely or not at all.
 */
#include "library/purchase/GrillePrixAchat.h"
#include "library/purchase/StoredPurchasePrices.h"

#include "platform/dao/WriteFault.h"

#include "library/ArticleHostStub.h"
#include "library/LibraryFixture.h"
#include "support/MessageRecorder.h"

#include <optional>

using namespace achats;

namespace {

// Every typed supplier code exists and is named after itself.
std::optional<QString> anyCode(const QString& code)
{
    // The optional holds a value even for an empty code, which is thus accepted with no name. An
    // optional without a value is what refuses a code.
    return code.isEmpty() ? QString() : QStringLiteral("Négoce ") + code;
}

// The grid and the host are new for each test; within a test, loops call `vide()` to start each
// case from an empty, unmodified grid.
class PurchasePricesGridTest : public LibraryTest {
protected:
    // Types `text` into a cell and validates it as leaving the cell does.
    ResultatCellule type(int row, int col, const QString& text, const VerifieFournisseur& check = anyCode)
    {
        // Read before the new text is set, because validation needs the former content to put it
        // back when it refuses.
        const QString before = grid.texte(row, col);
        grid.setTexte(row, col, text);
        return grid.valideCellule(row, col, before, host, check);
    }
    GrillePrixAchat grid;
    ArticleHostStub host;
};

// Two of the three figures determine the third. With 100 and 10 % the net is 90; with 200 and 10 %
// it is 180; a net of 80 under 100 gives 20 %; a net of 80 with 20 % and no public price gives 80
// / 0.8 = 100. The typed cell keeps its text as typed, and calculated ones get two decimals.
TEST_F(PurchasePricesGridTest, PublicPriceDiscountAndNetPriceFollowEachOther)
{
    struct Case {
        const char* name;
        QString pub, remise;  // as loaded
        int col;
        QString typed;
        bool accepted;
        QString pubAfter, remiseAfter, netAfter;
    };
    const Case cases[] = {
        {"discount typed", "100,00", "", ColRemise, "10", true, "100,00", "10", "90,00"},
        {"public typed", "", "10,00", ColPublic, "200", true, "200", "10,00", "180,00"},
        {"net under public", "100,00", "", ColNet, "80", true, "100,00", "20,00", "80"},
        {"net without public", "", "20,00", ColNet, "80", true, "100,00", "20,00", "80"},
        {"net of 0 clears public", "100,00", "10,00", ColNet, "0", true, "", "10,00", "0"},
        {"net above public", "100,00", "", ColNet, "120", false, "100,00", "", ""},
    };
    for (const Case& c : cases) {
        grid.vide();
        grid.setTexte(1, ColCode, QStringLiteral("PTP"));
        grid.setTexte(1, ColPublic, c.pub);
        grid.setTexte(1, ColRemise, c.remise);
        MessageRecorder messages;
        const ResultatCellule r = type(1, c.col, c.typed);
        EXPECT_EQ(r.accepte, c.accepted) << c.name;
        EXPECT_EQ(grid.texte(1, ColPublic), c.pubAfter) << c.name;
        EXPECT_EQ(grid.texte(1, ColRemise), c.remiseAfter) << c.name;
        EXPECT_EQ(grid.texte(1, ColNet), c.netAfter) << c.name;
        // Filling cells with `setTexte` does not mark the grid as modified; an accepted validation
        // does. The refused case therefore stays unmodified.
        EXPECT_EQ(grid.modifie(), c.accepted) << c.name;
        // The grid returns its message instead of showing it, so the leading "!#" and the "@"
        // separators are still in the text.
        EXPECT_EQ(r.message, c.accepted ? QString()
                                        : QStringLiteral("!#Le prix d'achat Net ne peut être@supérieur au prix "
                                                         "d'achat Public !"))
            << c.name;
    }
}

TEST_F(PurchasePricesGridTest, AFirstSupplierCodeTakesTheDryCostAndBecomesTheDefault)
{
    // The article already costs 50 before it has a supplier. The first code typed takes that
    // amount as public and net price, so naming a supplier does not change the cost.
    host.debArt = 50;
    ASSERT_TRUE(type(2, ColCode, QStringLiteral("PTP")).accepte);
    EXPECT_EQ(grid.texte(2, ColNom), QStringLiteral("Négoce PTP"));
    EXPECT_EQ(grid.texte(2, ColPublic), QStringLiteral("50,00"));
    EXPECT_EQ(grid.texte(2, ColNet), QStringLiteral("50,00"));
    EXPECT_EQ(grid.defaut(), 2);
    // The article records the default by its row number, here 2, not by its rank among the
    // suppliers filled in.
    EXPECT_EQ(host.numPA, 2);
    EXPECT_EQ(host.fourni, QStringLiteral("PTP"));
    EXPECT_DOUBLE_EQ(host.debArt, 50);

    // A second supplier is only named; the default and the cost stay.
    host.calls.clear();
    ASSERT_TRUE(type(3, ColCode, QStringLiteral("CEDEO")).accepte);
    EXPECT_EQ(grid.texte(3, ColPublic), QString());
    EXPECT_TRUE(host.calls.isEmpty()) << host.calls.join('|').toStdString();

    // A price typed on the default row is the article's new cost.
    ASSERT_TRUE(type(2, ColRemise, QStringLiteral("10")).accepte);
    // 50 less 10 % is 45, passed on to the article because row 2 is the default.
    EXPECT_DOUBLE_EQ(host.debArt, 45);
}

TEST_F(PurchasePricesGridTest, ARefusedCodePutsBackTheCodeAtEntry)
{
    grid.setTexte(1, ColCode, QStringLiteral("PTP"));
    // No value in the optional means an unknown supplier.
    const auto refuse = [](const QString&) { return std::optional<QString>(); };
    EXPECT_FALSE(type(1, ColCode, QStringLiteral("XX"), refuse).accepte);
    EXPECT_EQ(grid.texte(1, ColCode), QStringLiteral("PTP"));
    EXPECT_FALSE(grid.modifie());
}

TEST_F(PurchasePricesGridTest, ClearingTheDefaultRowsCodeMovesTheDefaultToTheNextRowWithACode)
{
    grid.chargeLigne(1, "PTP", "Point P", "R1", 100, 0, 100);
    grid.chargeLigne(3, "CEDEO", "Cedeo", "", 80, 10, 72);
    grid.setDefaut(1);
    // An empty code removes the whole row, prices included. The default skips row 2, which has no
    // code, and lands on row 3, whose net price of 72 becomes the article's cost.
    ASSERT_TRUE(type(1, ColCode, QString()).accepte);
    for (int col = 0; col < kColonnes; ++col)
        EXPECT_EQ(grid.texte(1, col), QString()) << col;
    EXPECT_EQ(grid.defaut(), 3);
    EXPECT_EQ(host.numPA, 3);
    EXPECT_EQ(host.fourni, QStringLiteral("CEDEO"));
    EXPECT_DOUBLE_EQ(host.debArt, 72);

    // The last supplier gone, no default is left and the cost stays.
    ASSERT_TRUE(type(3, ColCode, QString()).accepte);
    // 0 stands for no default row, in the grid as in the article; the cost is left at 72 rather
    // than reset.
    EXPECT_EQ(grid.defaut(), 0);
    EXPECT_EQ(host.numPA, 0);
    EXPECT_DOUBLE_EQ(host.debArt, 72);
}

TEST_F(PurchasePricesGridTest, TheDefaultIsChosenOnlyAmongRowsWithACode)
{
    grid.chargeLigne(1, "PTP", "Point P", "", 100, 0, 100);
    grid.chargeLigne(3, "CEDEO", "Cedeo", "", 80, 10, 72);
    grid.setDefaut(1);
    // A refusal comes back as a message and changes neither the grid nor the host; an empty string
    // means the choice was made.
    EXPECT_EQ(grid.ChoisitFournisseurDefaut(2, host),
              QStringLiteral("i#Veuillez saisir un code fournisseur@avant de sélectionner cette colonne."));
    EXPECT_EQ(grid.defaut(), 1);
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_EQ(grid.ChoisitFournisseurDefaut(3, host), QString());
    EXPECT_EQ(grid.defaut(), 3);
    // The host learns the row, the supplier and the cost, in that order, and the cost is the net
    // price of 72, not the public 80.
    EXPECT_EQ(host.calls, QStringList({"LetNumPA 3", "LetFourni CEDEO", "LetDebArt 72"}));
}

// The net price takes the typed cost and the rest adapts. Without a public price, 40 with 20 %
// gives 40 / 0.8 = 50; without a discount, the public price becomes the cost; otherwise the
// discount moves, 75 out of 100 giving 25 %. A cost of 0 blanks both prices but keeps the
// discount.
TEST_F(PurchasePricesGridTest, TheDryCostTypedOnTheArticleAdjustsTheDefaultRow)
{
    const QString several = QStringLiteral("!#Vous avez défini plusieurs fournisseurs@pour cet article. Le déboursé ne "
                                           "peut être@modifié que pour un fournisseur déterminé.");
    const QString above = QStringLiteral(
        "!#Le déboursé ne peut être supérieur au prix @d'achat Public défini pour le fournisseur@par défaut !");
    struct Case {
        const char* name;
        double pub, remise, net;
        bool second;  // another row with a code
        double cost;
        QString result, pubAfter, remiseAfter, netAfter;
    };
    const Case cases[] = {
        {"no public price", 0, 20, 0, false, 40, "", "50,00", "20,00", "40,00"},
        {"cost of 0", 100, 20, 80, false, 0, "", "", "20,00", ""},
        {"no discount", 100, 0, 100, false, 60, "", "60,00", "", "60,00"},
        {"below the public price", 100, 10, 90, false, 75, "", "100,00", "25,00", "75,00"},
        {"above the public price", 100, 10, 90, false, 120, above, "100,00", "10,00", "90,00"},
        {"several suppliers", 100, 10, 90, true, 75, several, "100,00", "10,00", "90,00"},
    };
    for (const Case& c : cases) {
        grid.vide();
        grid.chargeLigne(2, "PTP", "Point P", "", c.pub, c.remise, c.net);
        // The code alone is enough to count as a second supplier; the row needs no prices. The
        // cost of 75 would otherwise be acceptable, so the refusal comes from the second code.
        if (c.second)
            grid.setTexte(3, ColCode, QStringLiteral("CEDEO"));
        EXPECT_EQ(grid.ModifPaNetExterne(2, c.cost), c.result) << c.name;
        EXPECT_EQ(grid.texte(2, ColPublic), c.pubAfter) << c.name;
        EXPECT_EQ(grid.texte(2, ColRemise), c.remiseAfter) << c.name;
        EXPECT_EQ(grid.texte(2, ColNet), c.netAfter) << c.name;
        EXPECT_EQ(grid.modifie(), c.result.isEmpty()) << c.name;
    }
    // Without any supplier code the cost is free.
    grid.vide();
    grid.setTexte(1, ColPublic, QStringLiteral("10,00"));
    // Row 1 has a price but no code: the call succeeds and leaves the row's net price blank.
    EXPECT_EQ(grid.ModifPaNetExterne(1, 99), QString());
    EXPECT_EQ(grid.texte(1, ColNet), QString());
}

// Imported rows can carry a discount of 100 % or more: no public price
// follows from a net price then, and none infinite or NaN may be stored.
TEST_F(PurchasePricesGridTest, ADiscountOfAHundredPercentOrMoreKeepsThePublicPrice)
{
    const QString refused = QStringLiteral("!#La remise du fournisseur est de 100 % ou plus :@le prix d'achat Public "
                                           "ne peut être@calculé. Corrigez d'abord la remise.");
    // The public price is the net divided by 1 - discount / 100. At 100 % the divisor is 0; at 150
    // % it is -0.5, and a cost of 40 would give -80. Both ways of entering a net price, from the
    // article and in the cell, must refuse.
    for (double remise : {100.0, 150.0}) {
        grid.vide();
        grid.chargeLigne(2, "PTP", "Point P", "", 0, remise, 0);
        EXPECT_EQ(grid.ModifPaNetExterne(2, 40), refused) << remise;
        EXPECT_EQ(grid.texte(2, ColPublic), QString()) << remise;
        EXPECT_EQ(grid.texte(2, ColNet), QString()) << remise;
        EXPECT_FALSE(grid.modifie()) << remise;
        // A cost of 0 still goes through: nothing is divided.
        EXPECT_EQ(grid.ModifPaNetExterne(2, 0), QString()) << remise;

        grid.vide();
        grid.chargeLigne(1, "PTP", "Point P", "", 0, remise, 0);
        MessageRecorder messages;
        const ResultatCellule r = type(1, ColNet, QStringLiteral("80"));
        EXPECT_FALSE(r.accepte) << remise;
        EXPECT_EQ(r.message, refused) << remise;
        EXPECT_EQ(grid.texte(1, ColPublic), QString()) << remise;
        EXPECT_EQ(grid.texte(1, ColNet), QString()) << remise;
        // The refused price must not reach the article either, so its cost is still the stub's
        // initial 0.
        EXPECT_EQ(host.debArt, 0) << remise;
    }
}

// The grid has rows 1 to 3 and columns 0 to 5, with column 1 passed over. Left and right continue
// on the neighbouring row; down from the last row goes to the top of the next column, and up from
// the first row to the bottom of the previous one. At either end the cell stays and `bip` is set.
// A pure function, so no fixture is used.
TEST(PurchasePricesGridMovesTest, ArrowsWrapAcrossRowsAndColumnsAndStopAtTheEnds)
{
    struct Case {
        int code, row, col;
        Cible expected;
    };
    const Case cases[] = {
        {kDroite, 1, 0, {1, 2, false}},   // the name is skipped
        {kDroite, 1, 5, {2, 0, false}},
        {kDroite, 3, 5, {3, 5, true}},
        {kGauche, 2, 2, {2, 0, false}},
        {kGauche, 2, 0, {1, 5, false}},
        {kGauche, 1, 0, {1, 0, true}},
        {kBas, 1, 3, {2, 3, false}},
        {kBas, 3, 0, {1, 2, false}},
        {kBas, 3, 5, {3, 5, true}},
        {kHaut, 2, 4, {1, 4, false}},
        {kHaut, 1, 2, {3, 0, false}},
        {kHaut, 1, 0, {1, 0, true}},
        {kValide, 2, 3, {2, 3, false}},
    };
    for (const Case& c : cases) {
        const Cible t = CibleDeplacement(c.code, c.row, c.col);
        EXPECT_EQ(t.ligne, c.expected.ligne) << c.code << " from " << c.row << "," << c.col;
        EXPECT_EQ(t.col, c.expected.col) << c.code << " from " << c.row << "," << c.col;
        EXPECT_EQ(t.bip, c.expected.bip) << c.code << " from " << c.row << "," << c.col;
    }
}

// Stored rows of an article, with suppliers to name.
class PurchasePricesStoredPricesTest : public SchemaCompanyTest {
protected:
    PurchasePricesStoredPricesTest() : SchemaCompanyTest({"DefSte", "ElementPrixAchat", "Fournisseur"}) {}
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        add("Fournisseur", {{"Code", "PTP"}, {"Nom", "Point P"}});
        add("Fournisseur", {{"Code", "CEDEO"}, {"Nom", "Cedeo"}});
        // CIMENT has two suppliers to move about, while SABLE is there to show that writing one
        // article leaves another's rows alone.
        row("CIMENT", 1, "PTP", 100, 10, 90);
        row("CIMENT", 2, "CEDEO", 95, 0, 95);
        row("SABLE", 1, "PTP", 20, 0, 20);
    }
    void row(const QString& code, int n, const QString& supplier, double pub, double remise, double net)
    {
        add("ElementPrixAchat", {{"CodeElem", code}, {"NumPA", n}, {"CodeFour", supplier}, {"PAPublic", pub},
                                 {"RemiseFour", remise}, {"PaNet", net}});
    }
    // Reads the table directly instead of through `ChargePrixAchat`, so a mistake in loading
    // cannot hide one in writing.
    QStringList stored(const QString& code)
    {
        QStringList rows;
        auto rs = base->OpenRecordset(
            QStringLiteral("SELECT NumPA, CodeFour, PaNet FROM ElementPrixAchat WHERE CodeElem = '%1' ORDER BY NumPA")
                .arg(code),
            dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            rows << QStringLiteral("%1 %2 %3")
                        .arg(rs->Fields(0).Value().toInt())
                        .arg(rs->Fields(1).Value().toString())
                        .arg(rs->Fields(2).Value().toDouble());
        return rows;
    }
};

TEST_F(PurchasePricesStoredPricesTest, AnEmptyMiddleRowKeepsEachSupplierOnItsRow)
{
    GrillePrixAchat grid;
    ChargePrixAchat(*base, QStringLiteral("CIMENT"), grid);
    EXPECT_EQ(grid.texte(1, ColNom), QStringLiteral("Point P"));
    // A stored discount of 0 is shown as a blank cell, unlike the 10 of row 1.
    EXPECT_EQ(grid.texte(2, ColRemise), QString());
    EXPECT_EQ(grid.texte(1, ColRemise), QStringLiteral("10,00"));
    // The second supplier moves to row 3 and is made the default (NumPA 3).
    for (int col = 0; col < kColonnes; ++col) {
        // Copied before the source is blanked; the order matters because both lines work on the
        // same column of row 2.
        grid.setTexte(3, col, grid.texte(2, col));
        grid.setTexte(2, col, QString());
    }
    ASSERT_TRUE(EcritPrixAchat(*base, QStringLiteral("CIMENT"), grid, true));
    // The numbers are 1 and 3, with no closing up of the gap: renumbering would make an article
    // whose default is NumPA 3 point to the wrong supplier or to none.
    EXPECT_EQ(stored("CIMENT"), QStringList({"1 PTP 90", "3 CEDEO 95"}));
    EXPECT_EQ(stored("SABLE"), QStringList({"1 PTP 20"}));

    GrillePrixAchat reloaded;
    ChargePrixAchat(*base, QStringLiteral("CIMENT"), reloaded);
    EXPECT_EQ(reloaded.texte(3, ColCode), QStringLiteral("CEDEO"));
    // ElementPrixAchat is filled with the supplier's code and not the name, so a correct name here
    // means that it was looked up in Fournisseur.
    EXPECT_EQ(reloaded.texte(3, ColNom), QStringLiteral("Cedeo"));
    EXPECT_TRUE(reloaded.estVide(2));
}

// Writing deletes the old rows and inserts the grid's, so a failure halfway could lose prices.
// Whichever step fails, the two original rows must still be there.
TEST_F(PurchasePricesStoredPricesTest, AFailedWriteLeavesTheStoredRowsAsTheyWere)
{
    GrillePrixAchat grid;
    ChargePrixAchat(*base, QStringLiteral("CIMENT"), grid);
    grid.setTexte(3, ColCode, QStringLiteral("PTP"));
    grid.setTexte(3, ColPublic, QStringLiteral("7"));
    MessageRecorder messages;
    // Two deletions, then three insertions.
    for (int failing = 1; failing <= 5; ++failing) {
        // The fault lasts for one pass of the loop, which makes the numbered write fail in that
        // pass and lets the final write after the loop succeed.
        dao::faults::WriteFault fault(failing);
        EXPECT_FALSE(EcritPrixAchat(*base, QStringLiteral("CIMENT"), grid, true)) << failing;
        EXPECT_EQ(stored("CIMENT"), QStringList({"1 PTP 90", "2 CEDEO 95"})) << failing;
    }
    EXPECT_FALSE(messages.texts.isEmpty());
    ASSERT_TRUE(EcritPrixAchat(*base, QStringLiteral("CIMENT"), grid, true));
    // The grid survived the failures and can be written again as it is. The third row has a public
    // price but no net price, which is stored as 0.
    EXPECT_EQ(stored("CIMENT"), QStringList({"1 PTP 90", "2 CEDEO 95", "3 PTP 0"}));
}

TEST_F(PurchasePricesStoredPricesTest, AnArticleThatIsNoSupplyKeepsNoRows)
{
    GrillePrixAchat grid;
    ChargePrixAchat(*base, QStringLiteral("CIMENT"), grid);
    // With false the old rows are deleted and none inserted, even though the grid still holds two
    // suppliers.
    ASSERT_TRUE(EcritPrixAchat(*base, QStringLiteral("CIMENT"), grid, false));
    EXPECT_TRUE(stored("CIMENT").isEmpty());
    EXPECT_EQ(stored("SABLE"), QStringList({"1 PTP 20"}));
}

} // namespace
