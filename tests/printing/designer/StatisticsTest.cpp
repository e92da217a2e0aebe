/*
 * Checks which entries may carry a statistic and how one is written into a layout item.
 * statisticAllowed() decides from the entry, the script's lists and the headings, while
 * applyStatistic() edits an item in place: the code goes into valueFlags and a matching wrapper
 * round the text. The two have to agree, since the flags tell whether brackets in the text are a
 * wrapper or part of the name.
 */
#include "printing/designer/Statistics.h"

#include <gtest/gtest.h>

using namespace printing;
using namespace printing::designer;

TEST(StatisticsTest, NumericHeadingsOfTheScriptsListsAndNumericFieldsTakeOne)
{
    ScriptAnalysis analysis;
    analysis.objects = {ScriptObject{"Lignes", "LignesDevis", {"Corps"}, {}}};
    // The last field can name several tables, split by semicolons.
    const QList<Heading> headings = {Heading{"Total", 205, 1, QLatin1Char('N'), "", "", "", "lignesdevis;Lignes"},
                                     Heading{"Port", 205, 2, QLatin1Char('N'), "", "", "", "Devis"},
                                     Heading{"Libellé", 205, 3, QLatin1Char('A'), "", "", "", "LignesDevis"}};
    struct Case {
        int kind;
        int heading;
        char type;
        bool allowed;
    };
    const Case cases[] = {
        {kItemHeading, 1, 'N', true},  // its table is a list of the script
        {kItemHeading, 2, 'N', false}, // a table the script does not open
        {kItemHeading, 3, 'A', false}, // not a number
        {kItemObjectField, 0, 'N', true},
        {kItemObjectField, 0, 'D', false},
        {kItemFormula, 0, 'N', false},
    };
    for (const Case& c : cases) {
        DataEntry e;
        e.kind = c.kind;
        e.heading = c.heading;
        e.type = QLatin1Char(c.type);
        EXPECT_EQ(statisticAllowed(e, analysis, headings), c.allowed) << c.kind << " " << c.heading;
    }
}

TEST(StatisticsTest, AStatisticReplacesTheLastOneAndWrapsTheName)
{
    LayoutItem i;
    i.kind = kItemObjectField;
    i.text = "Montant";
    i.valueFlags = kPrintEmpty;
    ASSERT_TRUE(applyStatistic(i, 4));
    EXPECT_EQ(i.text, "Som(Montant)");
    EXPECT_EQ(i.valueFlags, kPrintEmpty | 4);
    // Som( ) comes off before Max( ) goes on, and 4 leaves the flags as 128 enters; kPrintEmpty is
    // not touched.
    ASSERT_TRUE(applyStatistic(i, 128));
    EXPECT_EQ(i.text, "Max(Montant)");
    EXPECT_EQ(i.valueFlags, kPrintEmpty | 128);
    ASSERT_TRUE(applyStatistic(i, 0));
    EXPECT_EQ(i.text, "Montant");
    EXPECT_EQ(i.valueFlags, kPrintEmpty);
    // A name that only looks wrapped keeps its brackets.
    i.text = "Min(x)";
    // valueFlags holds no statistic at this point, so "Min(" counts as part of the name and is
    // wrapped with it.
    applyStatistic(i, 16);
    EXPECT_EQ(i.text, "Nbr(Min(x))");
    LayoutItem frame;
    frame.kind = kItemFrame;
    // A refusal is told by the return value.
    EXPECT_FALSE(applyStatistic(frame, 4));
    EXPECT_EQ(statisticChoices().size(), 7);
    EXPECT_EQ(statisticChoices()[1], std::make_pair(4, QString("Somme")));
}
