/*
 * Checks the price arithmetic in memory, without a database. ChangeArticle applies a change to an
 * article that has no supplier row, ChangeLigne applies one to a supplier row, and PrendDebourse
 * then carries the row's net price into the article. The figures are linked: Pr is PA raised by Fg
 * percent, Pv is Pr raised by Ben percent, and coef is Pv over PA. Refused changes must leave the
 * figures as they were.
 */
#include "library/pricechanges/ChangeTarif.h"
#include "library/pricechanges/PriceChange.h"

#include <gtest/gtest.h>

namespace {

// PA 10.00, Fg 20, Ben 25, coef 1.5, Pv 15.00.
PrixArticle sample()
{
    // The figures agree with each other, so a change can be followed by hand: 10 x 1.20 = 12, 12 x
    // 1.25 = 15, and 15 / 10 = 1.5.
    PrixArticle p;
    p.PA = 10;
    p.Fg = 20;
    p.Pr = 12;
    p.Ben = 25;
    p.coef = 1.5;
    p.Pv = 15;
    return p;
}

using pricechange_tests::change;

// One row of the table below: the article before the change, the expected answer, then the
// expected figures. When written is false these repeat the starting ones.
struct ArticleCase {
    const char* name;
    ChangeTarif change;
    PrixArticle before;
    bool written;
    double PA, Fg, Pr, Ben, coef, Pv;
};

// Replaces PA and Pv alone; Pr, Ben and coef keep their values and no longer match them.
PrixArticle withPv(PrixArticle p, double pa, double pv)
{
    p.PA = pa;
    p.Pv = pv;
    return p;
}

PrixArticle withCoef(PrixArticle p, double coef)
{
    p.coef = coef;
    return p;
}

} // namespace

TEST(ChangeTarifTest, ArticleWithoutSupplierRow)
{
    // With a fixed sale price the rates absorb the change: P 10% gives PA 11 and Pr 13.2, so Ben
    // is 15 / 13.2 - 1 = 13.6364% and coef 15 / 11 = 1.363636. Otherwise the rates hold and Pv
    // moves. B, C and V give the same result whatever the fixed flag, as they set the sale price
    // themselves: coef 1.8 over 1.2 makes Ben 50. In the refusals, 15 less 20% is 12, under PA
    // 12.5, and PA 11 exceeds 11 x 0.9 = 9.9.
    const ArticleCase cases[] = {
        {"P 10% followed", change('P', 10, false), sample(), true, 11, 20, 13.2, 25, 1.5, 16.5},
        {"P 10% sale price fixed", change('P', 10, true), sample(), true, 11, 20, 13.2, 13.6364, 1.363636, 15},
        {"P amount", change('P', 2.5, false, false), sample(), true, 12.5, 20, 15, 25, 1.5, 18.75},
        {"R 10% followed", change('R', 10, false), sample(), true, 9, 20, 10.8, 25, 1.5, 13.5},
        {"F 30 followed", change('F', 30, false), sample(), true, 10, 30, 13, 25, 1.625, 16.25},
        {"F 30 fixed", change('F', 30, true), sample(), true, 10, 30, 13, 15.3846, 1.5, 15},
        {"B 50 (fixed ignored)", change('B', 50, true), sample(), true, 10, 20, 12, 50, 1.8, 18},
        {"C 1.8", change('C', 1.8, true), sample(), true, 10, 20, 12, 50, 1.8, 18},
        {"V +20%", change('V', 20, true), sample(), true, 10, 20, 12, 50, 1.8, 18},
        {"V amount", change('V', 3, false, false), sample(), true, 10, 20, 12, 50, 1.8, 18},
        // The new sale price must stay above the dry cost.
        {"V -20% not above cost", change('V', -20, false), withPv(sample(), 12.5, 15), false, 12.5, 20, 12, 25, 1.5,
         15},
        // With the sale price fixed, a cost that is nil or above its own
        // price at the stored coefficient is refused.
        {"P -100% fixed", change('P', -100, true), sample(), false, 10, 20, 12, 25, 1.5, 15},
        {"P fixed coef below 1", change('P', 10, true), withCoef(sample(), 0.9), false, 10, 20, 12, 25, 0.9, 15},
        {"P -100% followed", change('P', -100, false), sample(), true, 0, 20, 0, 25, 1.5, 0},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        PrixArticle p = t.before;
        EXPECT_EQ(ChangeArticle(t.change, p), t.written);
        // This comparison allows only the last few bits to differ, so 13.6364 and 1.363636 match
        // only if ChangeArticle rounds the rate to four decimals and the coefficient to six.
        EXPECT_DOUBLE_EQ(p.PA, t.PA);
        EXPECT_DOUBLE_EQ(p.Fg, t.Fg);
        EXPECT_DOUBLE_EQ(p.Pr, t.Pr);
        EXPECT_DOUBLE_EQ(p.Ben, t.Ben);
        EXPECT_DOUBLE_EQ(p.coef, t.coef);
        EXPECT_DOUBLE_EQ(p.Pv, t.Pv);
    }
}

TEST(ChangeTarifTest, FixedSalePriceRatesAtEdges)
{
    // Nothing to derive from.
    PrixArticle empty;
    empty.Fg = 20;
    empty.Ben = 25;
    // With neither cost nor sale price there is no ratio to take: the rate of 25 stays and no
    // coefficient is made up.
    TauxDepuisPvFixe(empty, 0);
    EXPECT_DOUBLE_EQ(empty.Ben, 25);
    EXPECT_DOUBLE_EQ(empty.coef, 0);

    // A sale price without cost: the sentinel rate, coefficient from rates.
    PrixArticle noCost;
    noCost.Fg = 0;
    noCost.Pv = 15;
    TauxDepuisPvFixe(noCost, 0);
    EXPECT_DOUBLE_EQ(noCost.Ben, kBenPrixFixe);
    EXPECT_GT(noCost.coef, 1);

    // The hand-fixed coefficient keeps the sale price as it is.
    PrixArticle handFixed = sample();
    ASSERT_TRUE(ChangeArticle(change('C', kCoefPrixFixe, false), handFixed));
    EXPECT_DOUBLE_EQ(handFixed.Pv, 15);
    // Works on the result of the change before it. The fixed flag is false here, so it is the
    // stored coefficient that holds Pv at 15 while PA rises to 11.
    ASSERT_TRUE(ChangeArticle(change('P', 10, false), handFixed));
    EXPECT_DOUBLE_EQ(handFixed.PA, 11);
    EXPECT_DOUBLE_EQ(handFixed.Pv, 15);
}

TEST(ChangeTarifTest, SupplierRow)
{
    struct Case {
        const char* name;
        ChangeTarif change;
        PrixArticle article;
        bool accepted;
        double PAPublic, RemiseFour, PaNet;
    };
    // The net is the public price less the discount: 110 less 10% is 99, 105 less 10% is 94.5. R
    // sets the discount to 20 here, whereas on an article without a row it takes its percentage
    // off PA. The fixed cases are refused because 99 exceeds 99 x 0.8, and because a discount of
    // 100 leaves a net of nil.
    const Case cases[] = {
        {"P 10%", change('P', 10, false), sample(), true, 110, 10, 99},
        {"P amount", change('P', 5, false, false), sample(), true, 105, 10, 94.5},
        {"R 20", change('R', 20, false), sample(), true, 100, 20, 80},
        {"P fixed, coefficient below 1", change('P', 10, true), withCoef(sample(), 0.8), false, 100, 10, 90},
        {"R 100 fixed", change('R', 100, true), sample(), false, 100, 10, 90},
        {"F is not a row change", change('F', 10, false), sample(), false, 100, 10, 90},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        // A new row for each case, since ChangeLigne modifies it in place.
        LignePrixAchat row{100, 10, 90};
        EXPECT_EQ(ChangeLigne(t.change, t.article, row), t.accepted);
        EXPECT_DOUBLE_EQ(row.PAPublic, t.PAPublic);
        EXPECT_DOUBLE_EQ(row.RemiseFour, t.RemiseFour);
        EXPECT_DOUBLE_EQ(row.PaNet, t.PaNet);
    }
}

TEST(ChangeTarifTest, ArticleFollowsItsDefaultRow)
{
    PrixArticle p = sample();
    LignePrixAchat row{100, 10, 90};
    const ChangeTarif c = change('P', 10, false);
    ASSERT_TRUE(ChangeLigne(c, p, row));
    // Must follow ChangeLigne, which has just brought row.PaNet from 90 to 99. The old PA of 10 is
    // replaced, not raised: 99 x 1.2 = 118.8, and 118.8 x 1.25 = 148.5.
    PrendDebourse(c, p, row.PaNet);
    EXPECT_DOUBLE_EQ(p.PA, 99);
    EXPECT_DOUBLE_EQ(p.Pr, 118.8);
    EXPECT_DOUBLE_EQ(p.coef, 1.5);
    EXPECT_DOUBLE_EQ(p.Pv, 148.5);
}
