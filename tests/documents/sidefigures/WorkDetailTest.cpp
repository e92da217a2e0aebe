/*
 * Checks the figures shown for one work line whose amounts and times are split over three kinds. A
 * DetailSource goes through detailFigures, once per unit and once for the whole quantity, while
 * timeScaling turns a typed time into relative changes. Both are called on plain values, so no
 * window or database is involved.
 */
#include "documents/sidefigures/WorkDetail.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace body;

namespace {

double sum(const std::array<double, 3>& v) { return v[0] + v[1] + v[2]; }

TEST(WorkDetailTest, TheKindsAddUpToTheLineEvenWhenTheirOwnRoundingDoesNot)
{
    // The kinds disagree with their line: three times 0.335 is 1.005 against 1.0, and 1.115 +
    // 2.225 is 3.34 against 3.33. The line's amount wins, so the difference has to be absorbed by
    // the kinds.
    DetailSource s;
    s.deb = {0.335, 0.335, 0.335};
    s.lineDeb = 1.0;
    s.pr = {1.115, 2.225, 0};
    s.linePr = 3.33;
    s.pv = {10.004, 10.004, 10.004};
    s.linePv = 30.01;
    s.qte = 3;
    // The total row is the line amount times the quantity: 3.33 x 3 = 9.99.
    const struct {
        bool total;
        double deb, pr, pv;
    } cases[] = {{false, 1.0, 3.33, 30.01}, {true, 3.0, 9.99, 90.03}};
    for (const auto& c : cases) {
        const DetailFigures f = detailFigures(s, c.total, {2, 2, 2});
        EXPECT_NEAR(sum(f.deb), c.deb, 1e-9) << c.total;
        EXPECT_NEAR(sum(f.pr), c.pr, 1e-9) << c.total;
        EXPECT_NEAR(sum(f.pv), c.pv, 1e-9) << c.total;
        EXPECT_DOUBLE_EQ(f.totalDeb, c.deb);
        EXPECT_DOUBLE_EQ(f.totalPv, c.pv);
        // A kind with nothing keeps nothing.
        EXPECT_EQ(f.pr[2], 0);
        // Absorbing the difference must still leave each kind at whole cents.
        for (double v : f.deb)
            EXPECT_NEAR(v * 100, std::round(v * 100), 1e-6);
    }
}

TEST(WorkDetailTest, SharesOfTheSalePriceAreZeroWithoutSalePrice)
{
    DetailSource s;
    s.pv = {30, 60, 10};
    s.linePv = 100;
    s.qte = 1;
    DetailFigures f = detailFigures(s, false, {});
    EXPECT_EQ(f.part, (std::array<double, 3>{30, 60, 10}));
    // A zero sale price must give shares of 0, not the NaN of 0 / 0.
    s.pv = {0, 0, 0};
    s.linePv = 0;
    f = detailFigures(s, false, {});
    EXPECT_EQ(f.part, (std::array<double, 3>{0, 0, 0}));
}

TEST(WorkDetailTest, TimesAreShownPerUnitOrForTheQuantityAndMakeTheLinesTime)
{
    DetailSource s;
    s.temps = {0.5, 1.333, 0.667}; // supplies take time of their own
    s.lineTemps = 2.5;
    s.qte = 3;
    const DetailFigures unit = detailFigures(s, false, {});
    const DetailFigures total = detailFigures(s, true, {});
    // 7.5 hours in all, 1.5 of them the supplies'.
    EXPECT_DOUBLE_EQ(total.totalTemps, 7.5);
    // Times round after multiplying: 1.333 x 3 = 3.999 shows as 4.0, while one unit shows 1.33.
    EXPECT_NEAR(total.tempsMO + total.tempsMat, 6.0, 1e-9);
    EXPECT_DOUBLE_EQ(total.tempsMO, 4.0);
    EXPECT_DOUBLE_EQ(unit.totalTemps, 2.5);
    EXPECT_DOUBLE_EQ(unit.tempsMO, 1.33);
    EXPECT_DOUBLE_EQ(unit.tempsMat, 0.67);
    // No quantity: the unit times are not divided by it.
    s.qte = 0;
    // The result is 0 although the line's time is still 2.5.
    EXPECT_DOUBLE_EQ(detailFigures(s, false, {}).totalTemps, 0);
}

TEST(WorkDetailTest, ATypedTimeAsksForTheRatioOfItsKind)
{
    // The ratio is (new - old) / old: 4 to 3 gives -0.25. From 0 there is nothing to divide by,
    // and the answer is 1.0. An empty optional means that kind is left alone.
    const struct {
        TimeField champ;
        double ancien, nouveau;
        bool tempsMat;
        std::optional<double> labour, equipment;
    } cases[] = {
        {TimeField::Labour, 2, 4, false, 1.0, std::nullopt},
        {TimeField::Labour, 4, 3, true, -0.25, std::nullopt},
        {TimeField::Equipment, 2, 3, true, std::nullopt, 0.5},
        // Equipment without time counted on it: the value is put back.
        {TimeField::Equipment, 2, 3, false, std::nullopt, std::nullopt},
        {TimeField::Total, 5, 10, true, 1.0, 1.0},
        {TimeField::Total, 5, 10, false, 1.0, std::nullopt},
        {TimeField::Labour, 0, 3, false, 1.0, std::nullopt},
    };
    for (const auto& c : cases) {
        const TimeScaling r = timeScaling(c.champ, c.ancien, c.nouveau, c.tempsMat);
        EXPECT_EQ(r.labour, c.labour) << int(c.champ) << " " << c.ancien << "->" << c.nouveau;
        EXPECT_EQ(r.equipment, c.equipment) << int(c.champ) << " " << c.ancien << "->" << c.nouveau;
    }
}

} // namespace
