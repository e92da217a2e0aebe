/*
 * These tests cover the editing of the footer lines, a table of five rows that each hold a label,
 * a percentage and an amount in both currencies. load takes the document's figures, the setters
 * and row operations change the table, and packed returns the figures with the filled rows moved
 * up. A typed percentage gives the amounts, and a typed amount gives the percentage, both measured
 * against the net total passed to load.
 */
#include "documents/footerlines/FooterLinesEdit.h"

#include "core/settings/DocumentSettings.h"

#include <gtest/gtest.h>

namespace {

class FooterLinesEditTest : public ::testing::Test {
protected:
    // Fixes the rounding at two decimals and the euro rate, on which the expected amounts rest.
    // TearDown restores the shared settings.
    void SetUp() override
    {
        saved = documentSettings();
        documentSettings().DecPTot = 2;
        documentSettings().TauxEuro = 6.55957;
    }
    void TearDown() override { documentSettings() = saved; }

    // Figures with a net total of `base` francs and the given lines.
    static TotauxDocument figures(double base, std::vector<FooterLine> lines = {})
    {
        TotauxDocument t;
        t.NetBase = base;
        t.NetBaseEuro = base / 6.55957;
        t.NbPostes = int(lines.size());
        for (size_t i = 0; i < lines.size(); ++i)
            t.Postes[i] = lines[i];
        return t;
    }
    static FooterLine line(const char* libelle, double montant = 0)
    {
        FooterLine l;
        l.Libelle = QString::fromUtf8(libelle);
        l.Montant = montant;
        return l;
    }

    DocumentSettings saved;
    FooterLinesEdit edit;
};

TEST_F(FooterLinesEditTest, APercentageTakesItsShareOfTheBaseInBothCurrencies)
{
    edit.load(figures(1000), false);
    // 5 % of 1000 francs is 50, and 50 / 6.55957 rounds to 7.62 euros.
    edit.setPercentage(0, 5);
    EXPECT_TRUE(edit.row(0).ChoixPC);
    EXPECT_DOUBLE_EQ(edit.row(0).Montant, 50);
    EXPECT_DOUBLE_EQ(edit.row(0).MontantEuro, 7.62);
    EXPECT_DOUBLE_EQ(edit.total(), 50);
    EXPECT_TRUE(edit.modified());
}

TEST_F(FooterLinesEditTest, AnAmountGivesItsPercentageAndTheOtherCurrency)
{
    struct Case {
        const char* name;
        bool affEuro;
        double base;
        double typed;
        double pourCent;
        double franc;
        double euro;
    };
    // In euros the base is 1000 / 6.55957 = 152.449, so 30 is 19.6787 % of it, kept to four
    // decimals. 20000 on 1000 would be 2000 %, so the percentage stops at 999.9999 and the amount
    // is worked out again from it: 10000, not the 20000 typed.
    const Case cases[] = {
        {"francs", false, 1000, 30, 3, 30, 4.57},
        {"euros shown", true, 1000, 30, 19.6787, 196.79, 30},
        {"clamped up", false, 1000, 20000, 999.9999, 10000, 1524.49},
        {"clamped down", false, 10, -500, -999.9999, -100, -15.24},
    };
    for (const Case& c : cases) {
        FooterLinesEdit e;
        e.load(figures(c.base), c.affEuro);
        e.setAmount(0, c.typed);
        EXPECT_FALSE(e.row(0).ChoixPC) << c.name;
        EXPECT_NEAR(e.row(0).PourCent, c.pourCent, 1e-9) << c.name;
        EXPECT_NEAR(e.row(0).Montant, c.franc, 0.006) << c.name;
        EXPECT_NEAR(e.row(0).MontantEuro, c.euro, 0.006) << c.name;
    }
}

TEST_F(FooterLinesEditTest, AnAmountOnANetTotalOfZeroKeepsTheStoredPercentage)
{
    FooterLine stored = line("Déplacement", 40);
    stored.PourCent = 4;
    edit.load(figures(0, {stored}), false);
    // No share of zero can be computed, so the amount is taken and the 4 % from the stored line
    // remains.
    edit.setAmount(0, 30);
    EXPECT_DOUBLE_EQ(edit.row(0).Montant, 30);
    EXPECT_DOUBLE_EQ(edit.row(0).PourCent, 4);
}

TEST_F(FooterLinesEditTest, InsertingAndDeletingMoveTheRowsAndAFullTableRefusesAnInsert)
{
    edit.load(figures(1000, {line("A", 1), line("B", 2)}), false);
    ASSERT_TRUE(edit.insertRow(0));
    EXPECT_FALSE(edit.filled(0));
    EXPECT_EQ(edit.row(1).Libelle, "A");
    EXPECT_EQ(edit.row(2).Libelle, "B");
    // Removes A, so B moves from row 2 back to row 1 and the last row is empty.
    edit.deleteRow(1);
    EXPECT_EQ(edit.row(1).Libelle, "B");
    EXPECT_FALSE(edit.filled(4));

    edit.load(figures(1000, {line("A"), line("B"), line("C"), line("D"), line("E")}), false);
    // Inserting would push E out of the table, so the call returns false and leaves the rows and
    // the modified flag as load set them.
    EXPECT_FALSE(edit.insertRow(2));
    EXPECT_EQ(edit.row(2).Libelle, "C");
    EXPECT_EQ(edit.row(4).Libelle, "E");
    EXPECT_FALSE(edit.modified());
}

TEST_F(FooterLinesEditTest, PackingMovesTheFilledRowsUpInOrder)
{
    edit.load(figures(1000), false);
    edit.setLabel(1, QStringLiteral("Remise"));
    edit.setPercentage(1, -10);
    edit.setAmount(3, 25); // no label: an amount is enough
    edit.setLabel(4, QStringLiteral("Port"));
    // Rows 1, 3 and 4 become 0, 1 and 2. The slot at index 3, which held the amount 25, has no
    // label in the result.
    const TotauxDocument t = edit.packed();
    ASSERT_EQ(t.NbPostes, 3);
    EXPECT_EQ(t.Postes[0].Libelle, "Remise");
    EXPECT_DOUBLE_EQ(t.Postes[0].Montant, -100);
    EXPECT_DOUBLE_EQ(t.Postes[1].Montant, 25);
    EXPECT_EQ(t.Postes[2].Libelle, "Port");
    EXPECT_TRUE(t.Postes[3].Libelle.isEmpty());
    EXPECT_DOUBLE_EQ(t.NetBase, 1000) << "the rest of the figures are kept";
}

} // namespace
