/*
 * Types a BETON quantity on a tranche, opens a split on it, spreads the quantity over the direct
 * sub-tranches and checks what is left where. The tests share `tree`, the shape of the site, and
 * `pending`, the quantities typed but not yet stored. setQuantity writes the sub-tranches' shares
 * into `pending` at once; keepOnTranche must follow it to bring the split tranche and its line
 * into step. The database changes only when valideConsommation stores `pending`, which one test
 * does.
 */
#include "jobs/tranchesplit/ConsumptionSplit.h"

#include "jobs/followup/ConsumptionFixture.h"
#include "jobs/followup/ConsumptionSite.h"
#include "jobs/followup/ConsumptionValidation.h"

namespace {

// "Gros oeuvre" holds "Mur" and "Dalle"; "Mur" holds "Fondation". BETON is
// planned 6 on "Mur", 2 on "Fondation", and 2 were consumed on "Dalle".
class ConsumptionSplitTest : public ConsumptionTest {
protected:
    void SetUp() override
    {
        ConsumptionTest::SetUp();
        dalle = tranche(QStringLiteral("Dalle"), grosOeuvre);
        fondation = tranche(QStringLiteral("Fondation"), mur);
        planned(mur, QStringLiteral("BETON"), 6, 12);
        planned(fondation, QStringLiteral("BETON"), 2, 12);
        consumed(dalle, QStringLiteral("BETON"), 2);
        // Loaded after the two tranches are added: a tree read earlier would hold neither Dalle
        // nor Fondation.
        tree = followup::TrancheTree::load(*base, QStringLiteral("CH1"));
    }

    // The BETON line of `current`, with `quantite` typed on it.
    followup::ConsumptionLine typed(int current, double quantite)
    {
        // Stays a default line when `current` lists no BETON. The check below is an EXPECT because
        // ASSERT macros cannot be used in a function that returns a value.
        followup::ConsumptionLine line;
        for (const followup::ConsumptionLine& l : followup::loadConsumption(*base, QStringLiteral("CH1"), tree,
                                                                            current, pending))
            if (l.ref == QLatin1String("BETON"))
                line = l;
        EXPECT_EQ(followup::enterQuantity(pending, tree, current, line, quantite), QString());
        return line;
    }
    double pendingOn(int t) const
    {
        // Positions start at 1; 0 means that nothing is pending for this tranche and reference.
        const int p = pending.positionOf(t, QStringLiteral("BETON"));
        return p ? pending.entry(p).quantite : 0;
    }
    int row(const tranchesplit::ConsumptionSplit& split, int t) const
    {
        // Rows are found by tranche, so the tests assume no order. Only direct sub-tranches have a
        // row: under Gros oeuvre that is Mur and Dalle, while Fondation gives -1.
        for (int i = 0; i < split.rows().size(); ++i)
            if (split.rows()[i].tranche == t)
                return i;
        return -1;
    }

    int dalle = 0;
    int fondation = 0;
};

TEST_F(ConsumptionSplitTest, ATrancheWithoutSubTranchesCannotBeSplit)
{
    const followup::ConsumptionLine line = typed(dalle, 5);
    tranchesplit::ConsumptionSplit split(tree, pending);
    EXPECT_FALSE(split.open(*base, QStringLiteral("CH1"), dalle, line));
    EXPECT_FALSE(split.open(*base, QStringLiteral("CH1"), fondation, line));
    EXPECT_TRUE(split.rows().isEmpty());
    // The same object opens normally after two refusals, so a failed open leaves nothing behind
    // that blocks the next one.
    EXPECT_TRUE(split.open(*base, QStringLiteral("CH1"), grosOeuvre, line));
}

TEST_F(ConsumptionSplitTest, RowsShowWhatIsPlannedConsumedAndPendingUnderEachSubTranche)
{
    // Typed before the line of Gros oeuvre, so that the split finds 1 already pending two levels
    // down. It must show on Mur's row, since Fondation has none of its own.
    typed(fondation, 1);
    followup::ConsumptionLine line = typed(grosOeuvre, 10);
    tranchesplit::ConsumptionSplit split(tree, pending);
    ASSERT_TRUE(split.open(*base, QStringLiteral("CH1"), grosOeuvre, line));
    ASSERT_EQ(split.rows().size(), 2);
    const tranchesplit::SplitRow& m = split.rows()[row(split, mur)];
    EXPECT_EQ(m.nom, QStringLiteral("Mur"));
    EXPECT_DOUBLE_EQ(m.prevue, 8) << "Fondation's plan is Mur's";
    EXPECT_DOUBLE_EQ(m.repartie, 1) << "Fondation's pending is Mur's";
    EXPECT_EQ(m.position, 0) << "nothing pending on Mur itself";
    const tranchesplit::SplitRow& d = split.rows()[row(split, dalle)];
    // What was consumed earlier is shown but is no part of the split: it does not lower the 9
    // still to share out.
    EXPECT_DOUBLE_EQ(d.consommee, 2);
    EXPECT_DOUBLE_EQ(d.prevue, 0);
    EXPECT_DOUBLE_EQ(split.nonRepartie(), 9) << "10 entered, 1 of them already on Fondation";
}

TEST_F(ConsumptionSplitTest, TenSplitAsFourAndThreeLeavesThreeOnTheTrancheItself)
{
    followup::ConsumptionLine line = typed(grosOeuvre, 10);
    tranchesplit::ConsumptionSplit split(tree, pending);
    ASSERT_TRUE(split.open(*base, QStringLiteral("CH1"), grosOeuvre, line));
    EXPECT_EQ(split.setQuantity(row(split, mur), 4), QString());
    EXPECT_EQ(split.setQuantity(row(split, dalle), 3), QString());
    EXPECT_TRUE(split.changed());
    EXPECT_DOUBLE_EQ(split.total(), 7);
    EXPECT_DOUBLE_EQ(split.nonRepartie(), 3);

    // Takes the split total off what was entered and leaves the rest on the tranche: 10 - 7 = 3.
    // The line goes on showing the whole 10, sub-tranches included.
    tranchesplit::keepOnTranche(pending, grosOeuvre, line, split.total());
    EXPECT_DOUBLE_EQ(pendingOn(grosOeuvre), 3);
    EXPECT_DOUBLE_EQ(pendingOn(mur), 4);
    EXPECT_DOUBLE_EQ(pendingOn(dalle), 3);
    EXPECT_DOUBLE_EQ(line.qteSais, 10);

    // Validated, each tranche gets its own total and history row.
    ASSERT_TRUE(followup::valideConsommation(*base, {QStringLiteral("CH1"), QStringLiteral("Chantier"), QString(),
                                                     QDate(2026, 3, 4)},
                                             pending, QStringLiteral("Suivi des consommations")));
    EXPECT_EQ(value(QStringLiteral("SELECT Quantite FROM SuiviConso WHERE Tranche = %1").arg(grosOeuvre)).toDouble(), 3);
    EXPECT_EQ(value(QStringLiteral("SELECT Quantite FROM SuiviConso WHERE Tranche = %1").arg(mur)).toDouble(), 4);
    // 2 consumed in SetUp plus the 3 split here. The history and the stock below count only the 10
    // validated now, 3 + 4 + 3.
    EXPECT_EQ(value(QStringLiteral("SELECT Quantite FROM SuiviConso WHERE Tranche = %1").arg(dalle)).toDouble(), 5);
    EXPECT_EQ(value("SELECT Sum(Quantite) FROM SuiviConsoHisto").toDouble(), 10);
    EXPECT_EQ(stockOf(QStringLiteral("QttConso")), 10);
}

TEST_F(ConsumptionSplitTest, MoreSplitThanEnteredRaisesTheLineAndLeavesNothingOnTheTranche)
{
    followup::ConsumptionLine line = typed(grosOeuvre, 10);
    tranchesplit::ConsumptionSplit split(tree, pending);
    ASSERT_TRUE(split.open(*base, QStringLiteral("CH1"), grosOeuvre, line));
    split.setQuantity(row(split, mur), 8);
    split.setQuantity(row(split, dalle), 4);
    // 8 + 4 is 2 more than the 10 entered, yet the rest stops at 0 and does not become -2. The
    // excess goes to the line instead, which rises to 12.
    EXPECT_DOUBLE_EQ(split.nonRepartie(), 0);
    tranchesplit::keepOnTranche(pending, grosOeuvre, line, split.total());
    EXPECT_DOUBLE_EQ(pendingOn(grosOeuvre), 0);
    EXPECT_DOUBLE_EQ(line.qteSais, 12);
}

TEST_F(ConsumptionSplitTest, ASubTrancheCannotGoBelowWhatItsOwnSubTranchesHold)
{
    // These 2 are the floor for Mur: its row counts Fondation's share, so a smaller figure could
    // not be true.
    typed(fondation, 2);
    followup::ConsumptionLine line = typed(grosOeuvre, 10);
    tranchesplit::ConsumptionSplit split(tree, pending);
    ASSERT_TRUE(split.open(*base, QStringLiteral("CH1"), grosOeuvre, line));
    const int m = row(split, mur);
    const int d = row(split, dalle);
    struct Case {
        int row;
        double typed;
        const char* refusal; // "" when taken
    };
    // Run in this order on one split, so each case starts from what the earlier ones left. Zero
    // has its own message, and -2 on Dalle is just allowed because it returns exactly the 2
    // consumed.
    const Case cases[] = {
        {m, 1, "!#Vous avez une répartition de 2,00 @ Vous ne pouvez pas déclarer une quantité de 1,00 !"},
        {m, 0, "!#Vous avez une répartition de 2,00 @ Vous ne pouvez pas déclarer une quantité nulle !"},
        {d, -3, "!#Quantité répartie non valide !"}, // 2 consumed on Dalle: at most 2 back
        {d, -2, ""},
        {m, 5, ""},
    };
    for (const Case& c : cases) {
        // A refused quantity must leave the row as it was. An empty refusal starts with the
        // terminating zero, so `*c.refusal` is false and the typed value is expected.
        const double before = split.rows()[c.row].repartie;
        EXPECT_EQ(split.setQuantity(c.row, c.typed), QString::fromUtf8(c.refusal)) << c.typed;
        EXPECT_DOUBLE_EQ(split.rows()[c.row].repartie, *c.refusal ? before : c.typed) << c.typed;
    }
    EXPECT_DOUBLE_EQ(pendingOn(mur), 3) << "5 on Mur, 2 of them on Fondation";
    EXPECT_DOUBLE_EQ(pendingOn(fondation), 2);
    EXPECT_DOUBLE_EQ(pendingOn(dalle), -2);
}

TEST_F(ConsumptionSplitTest, AReturnEnteredOnTheTrancheIsNotWipedOutBySplittingBelowIt)
{
    // More than the 2 returned below, so the return is covered by what the tranche itself
    // consumed.
    consumed(grosOeuvre, QStringLiteral("BETON"), 4);
    followup::ConsumptionLine line = typed(grosOeuvre, -2);
    tranchesplit::ConsumptionSplit split(tree, pending);
    ASSERT_TRUE(split.open(*base, QStringLiteral("CH1"), grosOeuvre, line));
    split.setQuantity(row(split, mur), 1);
    // The stop at 0 does not apply to a return: the -2 stays whole, neither raised to 0 nor
    // lowered to -3 by the 1 given to Mur. The line then shows the sum of both, -2 + 1 = -1.
    EXPECT_DOUBLE_EQ(split.nonRepartie(), -2);
    tranchesplit::keepOnTranche(pending, grosOeuvre, line, split.total());
    EXPECT_DOUBLE_EQ(pendingOn(grosOeuvre), -2);
    EXPECT_DOUBLE_EQ(pendingOn(mur), 1);
    EXPECT_DOUBLE_EQ(line.qteSais, -1);
}

} // namespace
