/*
 * These tests check typedTotal, which turns a total typed in the footer into a request to rescale
 * prices. The outcome holds either a request, with a coefficient and target totals in francs and
 * euros, or a refusal message with its title. The coefficient is the target divided by the total
 * before update, so a total that already includes an update does not compound it. The document
 * settings are shared by the whole program and supply the euro rate.
 */
#include "core/format/Arrondit.h"
#include "core/settings/DocumentSettings.h"
#include "documents/footer/TypedTotals.h"

#include <gtest/gtest.h>

namespace {

class TypedTotalsTest : public ::testing::Test {
protected:
    // Starts from default settings so that values left by another test cannot change the rate, and
    // keeps the old ones for TearDown to put back.
    void SetUp() override
    {
        saved = documentSettings();
        documentSettings() = DocumentSettings();
    }
    void TearDown() override { documentSettings() = saved; }

    // Figures in francs: before update, previous invoices, net before and
    // after footer lines, total including VAT.
    static FooterFigures figures(double avant, double precedent, double ht, double htNet, double ttc)
    {
        FooterFigures f;
        f.avantActua = {avant, 0};
        f.precedent = {precedent, 0};
        f.totalHT = {ht, 0};
        f.totalHTNet = {htNet, 0};
        f.totalTTC = {ttc, 0};
        return f;
    }
    DocumentSettings saved;
};

TEST_F(TypedTotalsTest, EachTypedTotalGivesItsTargetAndCoefficient)
{
    struct Case {
        const char* name;
        TypedTotal champ;
        double saisi;
        FooterFigures f;
        double coefficient;
        double cible;
    };
    // An update amount of 20 gives (400 + 20) / 400 = 1.05, although the total already stands at
    // 420. A total including VAT is scaled first: 528 / 480 = 1.1, then 400 × 1.1 = 440. In the
    // progress case 440 + 300 = 740, and 740 / 700 = 1.057143. A percentage sends a coefficient
    // and leaves the target at 0.
    const Case cases[] = {
        {"total", TypedTotal::TotalHT, 440, figures(400, 0, 400, 400, 480), 1.1, 440},
        {"net total", TypedTotal::TotalHTNet, 360, figures(400, 0, 400, 400, 480), 0.9, 360},
        {"update amount", TypedTotal::MontantActua, 40, figures(400, 0, 400, 400, 480), 1.1, 440},
        {"update amount over an update", TypedTotal::MontantActua, 20, figures(400, 0, 420, 420, 504), 1.05, 420},
        {"total including VAT", TypedTotal::TotalTTC, 528, figures(400, 0, 400, 400, 480), 1.1, 440},
        {"percentage", TypedTotal::PourcentActua, -12.5, figures(400, 0, 400, 400, 480), 0.875, 0},
        // A progress invoice: the previous invoices count in the target,
        // against the whole chain's total before update.
        {"progress total", TypedTotal::TotalHT, 440, figures(700, 300, 400, 400, 480), 1.057143, 740},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TypedTotalOutcome o = typedTotal(c.champ, c.saisi, c.f, false);
        ASSERT_TRUE(o.demande) << o.refus.toStdString();
        EXPECT_NEAR(o.demande->coefficient, c.coefficient, 1e-6);
        EXPECT_NEAR(o.demande->pvForce, c.cible, 0.005);
        EXPECT_NEAR(o.demande->pvForceEuro, Arrondit(c.cible / documentSettings().TauxEuro, 2), 0.005);
        // A total typed including VAT is the one case that asks for that total to be kept.
        EXPECT_EQ(o.demande->gardeTTC, c.champ == TypedTotal::TotalTTC);
    }
}

TEST_F(TypedTotalsTest, APercentageReachingAHundredIsRefusedEvenWhenItIsExactlyAHundred)
{
    const FooterFigures f = figures(400, 0, 400, 400, 480);
    // 800 on 400 is exactly +100 % and 0 is exactly -100 %, and both are refused. 799.99 is
    // +99.9975 % and still passes.
    EXPECT_EQ(typedTotal(TypedTotal::TotalHT, 800, f, false).refus,
              QStringLiteral("!#Le montant saisi implique une@majoration trop importante."));
    EXPECT_EQ(typedTotal(TypedTotal::TotalHT, 0, f, false).refus,
              QStringLiteral("!#Le montant saisi implique une@minoration trop importante."));
    EXPECT_TRUE(typedTotal(TypedTotal::TotalHT, 799.99, f, false).demande);
    EXPECT_FALSE(typedTotal(TypedTotal::TotalTTC, 100, figures(400, 0, 400, 400, 0), false).demande)
        << "no total including VAT to scale from: the target is 0";
}

TEST_F(TypedTotalsTest, NothingBeforeUpdateRefusesEveryTypedTotal)
{
    // With 0 before update there is nothing to divide by, so no coefficient exists and a refusal
    // comes back instead of a request.
    const FooterFigures f = figures(0, 0, 0, 0, 0);
    for (TypedTotal champ : {TypedTotal::TotalHT, TypedTotal::MontantActua, TypedTotal::PourcentActua}) {
        const TypedTotalOutcome o = typedTotal(champ, 10, f, false);
        EXPECT_FALSE(o.demande);
        EXPECT_TRUE(o.refus.startsWith(QStringLiteral("!#")));
        EXPECT_EQ(o.titre, QStringLiteral("Attention"));
    }
}

TEST_F(TypedTotalsTest, ATotalTypedInEurosIsSentInBothCurrencies)
{
    // The franc side stays at 0, so the request can only come from the euro figures. The target is
    // 400 × 528 / 480 = 440 euros, the franc target follows from the rate, and the typed 528
    // travels along.
    FooterFigures f = figures(0, 0, 0, 0, 0);
    f.avantActua = {0, 400};
    f.totalHT = {0, 400};
    f.totalHTNet = {0, 400};
    f.totalTTC = {0, 480};
    const TypedTotalOutcome o = typedTotal(TypedTotal::TotalTTC, 528, f, true);
    ASSERT_TRUE(o.demande);
    EXPECT_NEAR(o.demande->pvForceEuro, 440, 0.005);
    EXPECT_NEAR(o.demande->pvForce, Arrondit(440 * documentSettings().TauxEuro, 2), 0.005);
    ASSERT_TRUE(o.demande->ttcSaisi);
    EXPECT_NEAR(o.demande->ttcSaisi->euro, 528, 0.005);
}

} // namespace
