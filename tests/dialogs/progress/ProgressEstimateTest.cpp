/*
 * Checks the remaining-time estimate against a clock moved by hand, so the expected values are
 * exact and no test has to wait. After restart(), step() takes a position and a total and reports
 * the percentage, a text when there is a new one to show, and whether to hide the label. The
 * expected times follow from elapsed × (100 − percent) / percent, rounded up to a coarser step as
 * the time grows.
 */
#include "dialogs/progress/ProgressEstimate.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct FakeClock {
    double seconds = 1000.0;
    ProgressEstimate::Clock clock()
    {
        // The returned function reads seconds through this, so the FakeClock must outlive the
        // estimate that holds it; the tests declare it first.
        return [this] { return seconds; };
    }
};

} // namespace

TEST(ProgressEstimateTest, WordingOfRoundedTimes)
{
    // The participle agrees with the last unit written: 3660 ends in one minute and stays
    // singular, 4200 ends in ten minutes and turns plural.
    const struct { qint64 seconds; const char* text; } cases[] = {
        {1020, "17 minutes restantes ..."},
        {120, "2 minutes restantes ..."},
        {60, "1 minute restante ..."},
        {3600, "1 heure restante ..."},
        {4200, "1 heure 10 minutes restantes ..."},
        {3660, "1 heure 1 minute restante ..."},
        {7200, "2 heures restantes ..."},
        {50, "50 secondes restantes ..."},
        {10, "10 secondes restantes ..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgressEstimate::wording(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
}

TEST(ProgressEstimateTest, RoundsUpToTheStepOfItsSize)
{
    // The step is 10 s up to a minute, 60 s up to an hour and 600 s beyond: 61 gives 120 and 3601
    // gives 4200. Exact multiples stay as they are.
    const struct { qint64 in, out; } cases[] = {
        {2, 10}, {10, 10}, {11, 20}, {59, 60}, {60, 60}, {61, 120}, {980, 1020},
        {3599, 3600}, {3600, 3600}, {3601, 4200},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgressEstimate::roundUp(c.in), c.out) << c.in;
}

// 1000 steps of one second each.
TEST(ProgressEstimateTest, NoEstimateBeforeFiveSecondsAndTwoPercentThenNeverGrowing)
{
    FakeClock t;
    ProgressEstimate e(t.clock());
    e.restart();
    std::vector<std::pair<int, ProgressEstimate::Step>> shown;
    for (int i = 1; i <= 1000; ++i) {
        t.seconds += 1.0;
        ProgressEstimate::Step s = e.step(i, 1000);
        // An empty text means there is nothing new to show. Steps 15 to 19 are 1.5 to 1.9 %, so a
        // threshold on the rounded percentage would let the label appear before step 20.
        if (!s.text.isEmpty())
            shown.emplace_back(i, s);
    }
    ASSERT_FALSE(shown.empty());
    // Step 20 is 2 %: 980 s left, rounded up to 1020 s.
    EXPECT_EQ(shown.front().first, 20);
    EXPECT_EQ(shown.front().second.text, QStringLiteral("17 minutes restantes ..."));
    for (size_t k = 1; k < shown.size(); ++k)
        EXPECT_LT(shown[k].second.seconds, shown[k - 1].second.seconds) << shown[k].first;
    EXPECT_EQ(shown.back().second.text, QStringLiteral("10 secondes restantes ..."));
}

TEST(ProgressEstimateTest, TwentyStepsOfOneSecondGiveSeventeenMinutes)
{
    FakeClock t;
    ProgressEstimate e(t.clock());
    e.restart();
    t.seconds += 20.0;
    // Jumping straight to 2 %: 980 s left, rounded up to 1020.
    EXPECT_EQ(e.step(20, 1000).text, QStringLiteral("17 minutes restantes ..."));
    t.seconds += 10.0;
    EXPECT_TRUE(e.step(30, 1000).text.isEmpty()); // 970 s: still 17 minutes, not shown again
    t.seconds += 10.0;
    EXPECT_EQ(e.step(40, 1000).text, QStringLiteral("16 minutes restantes ..."));
}

TEST(ProgressEstimateTest, NoEstimateWithinTheFirstFiveSeconds)
{
    FakeClock t;
    ProgressEstimate e(t.clock());
    e.restart();
    t.seconds += 4.9;
    EXPECT_TRUE(e.step(50, 100).text.isEmpty());
    // 5.1 s at 51 % leave 4.9 s, rounded up to 10.
    t.seconds += 0.2;
    EXPECT_EQ(e.step(51, 100).text, QStringLiteral("10 secondes restantes ..."));
}

TEST(ProgressEstimateTest, APauseIsLeftOutOfTheElapsedTime)
{
    FakeClock t;
    ProgressEstimate e(t.clock());
    e.restart();
    t.seconds += 20.0;
    EXPECT_EQ(e.step(20, 1000).text, QStringLiteral("17 minutes restantes ..."));
    e.beginPause();
    t.seconds += 60.0; // the interruption question left open a minute
    e.endPause();
    t.seconds += 20.0;
    // 40 s of work for 4 %: 960 s, not (100 s × 24 = 2400 s).
    EXPECT_EQ(e.step(40, 1000).text, QStringLiteral("16 minutes restantes ..."));
}

TEST(ProgressEstimateTest, OneSecondOrLessLeftStopsEstimating)
{
    FakeClock t;
    ProgressEstimate e(t.clock());
    e.restart();
    t.seconds += 100.0;
    ProgressEstimate::Step s = e.step(100, 100);
    EXPECT_TRUE(s.hideLabel);
    EXPECT_FALSE(e.estimating());
    // 200 s elapsed at 50 % would leave 200 s, worded as 4 minutes; the text stays empty because
    // estimating has ended for this run.
    t.seconds += 100.0;
    EXPECT_TRUE(e.step(50, 100).text.isEmpty());
}

TEST(ProgressEstimateTest, PercentIsClampedAndHidesTheLabelOutsideTheRange)
{
    FakeClock t;
    ProgressEstimate e(t.clock());
    e.restart();
    ProgressEstimate::Step below = e.step(-5, 100);
    EXPECT_EQ(below.percent, 0);
    EXPECT_TRUE(below.hideLabel);
    ProgressEstimate::Step above = e.step(250, 100);
    EXPECT_EQ(above.percent, 100);
    EXPECT_TRUE(above.hideLabel);
    ProgressEstimate::Step same = e.step(101, 100); // still 100 %: unchanged bar
    EXPECT_FALSE(same.percentChanged);
    // 66.67 % goes to the nearest whole number; truncation would give 66.
    EXPECT_EQ(e.step(2, 3).percent, 67);
}
