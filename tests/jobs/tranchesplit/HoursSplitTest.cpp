/*
 * Books an employee's hours on a site through a LabourSheet, splits one column of the line between
 * the site's tranches and checks the day rows stored. HoursSplit opens on a saved sheet, takes
 * hours per tranche and, on save, writes that column to the database and updates the sheet's line.
 * Hours given to no tranche are stored on tranche 0, so the rows add up to the line. The sheet's
 * other edits stay unsaved until its own save.
 */
#include "jobs/tranchesplit/HoursSplit.h"

#include "jobs/followup/TrancheTree.h"
#include "jobs/labour/LabourFixture.h"
#include "jobs/labour/LabourSheet.h"

#include "support/MessageRecorder.h"

using namespace labour;

namespace {

// Indexes into a line's hours, in the order readLabourColumns gives the columns. The stored rows
// name the same columns '[HN]' and 'PANIER'.
constexpr int kHN = 0;
constexpr int kPanier = 7;

// Site CH1 with "Gros oeuvre" holding "Mur", then "Second oeuvre"; DUPONT
// worked 10 normal hours and took one meal on CH1 in the week of Wednesday
// 4 March 2026 (five working days).
class HoursSplitTest : public LabourTest {
protected:
    void SetUp() override
    {
        LabourTest::SetUp();
        grosOeuvre = tranche("Gros oeuvre", 0, 1);
        mur = tranche("Mur", grosOeuvre, 2);
        second = tranche("Second oeuvre", 0, 3);
        sheet = std::make_unique<LabourSheet>(*base, LabourView::Site, readLabourColumns(*base));
        sheet->load(QStringLiteral("CH1"), week);
        sheet->setLineCode(sheet->addLine(), QStringLiteral("1"));
        sheet->setHours(0, kHN, 10);
        sheet->setHours(0, kPanier, 1);
        // Saved so that each test starts from stored rows, all on tranche 0. If this fails, the
        // test body is not run.
        ASSERT_TRUE(sheet->save());
    }

    int tranche(const char* nom, int pere, int ordre)
    {
        add("SuiviTranche", {{"CodeSuivi", "CH1"}, {"Nom", nom}, {"TranchePere", pere}, {"Ordre", ordre}});
        // The highest code is that of the row just added only as long as codes grow with each
        // insertion.
        return value(QStringLiteral("SELECT Max(Code) FROM SuiviTranche")).toInt();
    }
    double hnOn(int t)
    {
        // The condition is put into the query of sumOfRows, where `h` is the history row holding
        // the hours and `m` the day row holding the tranche. Tranche 0 gives the hours not split.
        return sumOfRows(QStringLiteral("h.CodeRub = '[HN]' AND m.Tranche = %1").arg(t));
    }
    // The split window's work: open, type per tranche, save.
    bool split(const QMap<int, double>& hours)
    {
        // A new object each time, so the split starts again from what is stored. A tranche absent
        // from `hours` is not touched and keeps its hours; emptying it takes an explicit 0.
        tranchesplit::HoursSplit s;
        EXPECT_TRUE(s.open(*base, *sheet, 0, kHN));
        for (int i = 0; i < s.rows().size(); ++i)
            if (hours.contains(s.rows()[i].tranche))
                s.setHours(i, hours.value(s.rows()[i].tranche));
        return s.save(*sheet);
    }

    const LabourPeriod week = labourPeriod(QLatin1Char('S'), d(4, 3, 2026));
    int grosOeuvre = 0;
    int mur = 0;
    int second = 0;
    std::unique_ptr<LabourSheet> sheet;
};

TEST_F(HoursSplitTest, TranchesComeInTreeOrderIndentedByDepth)
{
    // A tranche without a name gets no row, but still counts as a level: Cloison, two levels below
    // Second oeuvre, is indented by four spaces.
    add("SuiviTranche", {{"CodeSuivi", "CH1"}, {"Nom", ""}, {"TranchePere", second}, {"Ordre", 4}});
    const int sansNom = value(QStringLiteral("SELECT Max(Code) FROM SuiviTranche")).toInt();
    add("SuiviTranche", {{"CodeSuivi", "CH1"}, {"Nom", "Cloison"}, {"TranchePere", sansNom}, {"Ordre", 5}});
    // Its order 0 would put it first if the tranches of another site were let in.
    add("SuiviTranche", {{"CodeSuivi", "CH2"}, {"Nom", "Autre site"}, {"TranchePere", 0}, {"Ordre", 0}});
    QStringList names;
    for (const tranchesplit::HoursRow& r : tranchesplit::tranchesInOrder(
             followup::TrancheTree::load(*base, QStringLiteral("CH1"))))
        names << r.nom;
    EXPECT_EQ(names, (QStringList{"Gros oeuvre", "  Mur", "Second oeuvre", "    Cloison"}));
}

TEST_F(HoursSplitTest, ASiteWithoutTranchesHasNothingToSplit)
{
    LabourSheet other(*base, LabourView::Site, readLabourColumns(*base));
    other.load(QStringLiteral("CH2"), week);
    other.setLineCode(other.addLine(), QStringLiteral("1"));
    tranchesplit::HoursSplit s;
    // The line exists and has its employee; the missing tranches alone make open refuse.
    EXPECT_FALSE(s.open(*base, other, 0, kHN));
}

// Whatever the split, every row of the employee, site and week adds up to
// the line's hours once, the tranche-0 rows holding the rest.
TEST_F(HoursSplitTest, TheRowsOfThePeriodAlwaysAddUpToTheLine)
{
    struct Case {
        const char* what;
        double line;
        double onTranche0;
    };
    // The cases build on one another. 4 + 3 of 10 leaves 3 on tranche 0; adding 5 makes 12, which
    // raises the line and leaves 0; taking everything back leaves the line at 12, not 10, all of
    // it on tranche 0.
    const Case cases[] = {
        {"4 and 3 of 10", 10, 3},
        {"more than the line raises it", 12, 0},
        {"taken back to 0", 12, 12},
    };
    const QMap<int, double> splits[] = {
        {{grosOeuvre, 4}, {mur, 3}},
        {{grosOeuvre, 4}, {mur, 3}, {second, 5}},
        {{grosOeuvre, 0}, {mur, 0}, {second, 0}},
    };
    // The index runs over `cases` and `splits` together, so the two must keep the same length and
    // order.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].what);
        MessageRecorder messages;
        ASSERT_TRUE(split(splits[i]));
        EXPECT_TRUE(messages.texts.isEmpty());
        EXPECT_DOUBLE_EQ(sheet->lines()[0].hours[kHN], cases[i].line);
        EXPECT_NEAR(sumOfRows(QStringLiteral("h.CodeRub = '[HN]'")), cases[i].line, 1e-9);
        EXPECT_NEAR(hnOn(0), cases[i].onTranche0, 1e-9);
        for (auto it = splits[i].begin(); it != splits[i].end(); ++it)
            EXPECT_NEAR(hnOn(it.key()), it.value(), 1e-9) << it.key();
        EXPECT_NEAR(sumOfRows(QStringLiteral("h.CodeRub = 'PANIER'")), 1, 1e-9) << "the other columns stay";

        // What the window reads back and what the split window shows again.
        LabourSheet reread(*base, LabourView::Site, readLabourColumns(*base));
        reread.load(QStringLiteral("CH1"), week);
        ASSERT_EQ(reread.lines().size(), 1);
        EXPECT_NEAR(reread.lines()[0].hours[kHN], cases[i].line, 1e-9);
        // The hours on real tranches, without tranche 0: 7, then 12, then 0.
        EXPECT_NEAR(reread.lines()[0].split(kHN), cases[i].line - cases[i].onTranche0, 1e-9);
        // A tranche missing from the map reads as 0, so the last case holds whether a zero is
        // stored or the tranche is gone.
        EXPECT_NEAR(tranchesplit::storedSplit(*base, 1, QStringLiteral("CH1"), week, QStringLiteral("[HN]"))
                        .value(grosOeuvre),
                    splits[i].value(grosOeuvre), 1e-9);
    }
    EXPECT_EQ(value("SELECT Count(*) FROM SuiviMo WHERE Tranche <> 0").toInt(), 0)
        << "day rows left without hours are gone";
}

TEST_F(HoursSplitTest, OnlyTheSplitColumnIsWrittenAndTheDaysFollowTheEngineSpread)
{
    sheet->setHours(0, kPanier, 4); // typed, not saved yet
    ASSERT_TRUE(split({{mur, 5}}));
    EXPECT_NEAR(sumOfRows(QStringLiteral("h.CodeRub = 'PANIER'")), 1, 1e-9);
    EXPECT_TRUE(sheet->hasChanges()) << "the meals wait for the window's save";
    // One row for each of the five working days, although the split was given as a single figure
    // for the week.
    EXPECT_EQ(value(QStringLiteral("SELECT Count(*) FROM SuiviMo WHERE Tranche = %1").arg(mur)).toInt(), 5);
    EXPECT_NEAR(value(QStringLiteral("SELECT h.Valeur FROM SuiviMo AS m INNER JOIN SuiviMOHisto AS h ON"
                                     " m.CodeHisto = h.CodeHisto WHERE m.Tranche = %1")
                          .arg(mur))
                    .toDouble(),
                20.333, 1e-9)
        << "valued with the employee's hourly cost";
    // The sheet must now write its 4 meals without undoing the split: were the hours written again
    // from the line alone, the 5 on Mur would be lost or counted twice.
    ASSERT_TRUE(sheet->save());
    EXPECT_NEAR(sumOfRows(QStringLiteral("h.CodeRub = '[HN]'")), 10, 1e-9);
    EXPECT_NEAR(hnOn(mur), 5, 1e-9);
    EXPECT_NEAR(sumOfRows(QStringLiteral("h.CodeRub = 'PANIER'")), 4, 1e-9);
}

TEST_F(HoursSplitTest, SplittingHoursAlreadySentToPayrollWarns)
{
    // Marks the rows booked in SetUp as sent. The split then warns once but still goes through, as
    // save returns true.
    base->Execute(QStringLiteral("UPDATE SuiviMo SET TransPaye = True"));
    MessageRecorder messages;
    ASSERT_TRUE(split({{mur, 2}}));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("Les modifications apportées ont affectées")));
}

} // namespace
