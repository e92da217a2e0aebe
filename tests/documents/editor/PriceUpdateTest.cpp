/*
 * Checks how a forced net total is sought: one pass applies the coefficient, then further passes
 * spread what is still missing over the net prices. The first test drives seekNetTotal alone
 * against ScriptedDocument, which replays a list of totals, to pin down when the search stops. The
 * others open a body, run MajCoeffActua on it and check the returned totals and the line prices,
 * and two of them also compare the result with what is saved.
 */
#include "FooterBodyFixture.h"

#include "documents/editor/PriceUpdate.h"

using namespace body;

namespace {

// A document whose net total after each pass is scripted.
class ScriptedDocument : public NetTotalSearch {
public:
    explicit ScriptedDocument(std::vector<double> totals) : totals_(std::move(totals)) {}
    // An empty ecart is the coefficient pass, a value is a difference to spread. The pass number
    // also selects the scripted total, so netTotal only works after a first pass, and at() throws
    // if the search makes more passes than a case lists.
    void pass(std::optional<double> ecart) override
    {
        ecarts.push_back(ecart);
        ++current_;
    }
    double netTotal() const override { return totals_.at(std::size_t(current_ - 1)); }
    // Only the number of the pass is remembered; restoredTo stays 0 when the search never goes
    // back.
    void keepNearest() override { kept_ = current_; }
    void restoreNearest() override { restoredTo = kept_; }

    std::vector<std::optional<double>> ecarts;
    int restoredTo = 0;

private:
    std::vector<double> totals_;
    int current_ = 0;
    int kept_ = 0;
};

TEST(PriceUpdateNetTotalPassesTest, StopWhenReachedTooFarUnchangedOrAfterFivePasses)
{
    const struct Case {
        const char* name;
        std::optional<double> cible;
        std::vector<double> totals;
        int passes;
        double ecart;
        int restoredTo; // 0: the last pass is the nearest
    } cases[] = {
        {"no forced total", std::nullopt, {100}, 1, 0, 0},
        {"reached by the coefficient", 110, {110}, 1, 0, 0},
        {"reached by the first spread", 110, {100, 110}, 2, 0, 0},
        {"more than the net total away", 250, {100}, 1, 150, 0},
        {"the spread no longer moves it", 105, {100, 102, 102}, 3, 3, 0},
        {"keeps changing", 105, {100, 103, 101, 104, 102}, 5, 1, 4},
    };
    // In the last case the gaps to 105 are 5, 2, 4, 1 and 3: the fifth pass ends the search and
    // the fourth, 1 away, is brought back. In the case before it, the third total equals the
    // second, so the search stops with 3 still missing.
    for (const Case& c : cases) {
        ScriptedDocument d(c.totals);
        const NetTotalOutcome o = seekNetTotal(d, c.cible, 2);
        EXPECT_EQ(o.passes, c.passes) << c.name;
        EXPECT_NEAR(o.ecart, c.ecart, 1e-9) << c.name;
        EXPECT_EQ(d.restoredTo, c.restoredTo) << c.name;
        ASSERT_FALSE(d.ecarts.empty());
        EXPECT_FALSE(d.ecarts.front()) << c.name << ": the first pass applies the coefficient";
        // Each later pass must be given the gap left by the one before, such as 105 - 100 = 5 and
        // then 105 - 102 = 3. The case without a target expects one pass, so its empty cible is
        // not dereferenced here.
        for (std::size_t i = 1; i < d.ecarts.size(); ++i)
            EXPECT_NEAR(d.ecarts[i].value_or(-1), *c.cible - c.totals[i - 1], 1e-9) << c.name << " pass " << i + 1;
    }
}

class PriceUpdateTest : public FooterBodyFixture {
protected:
    // Every priced line keeps its net price at or above its cost.
    static void expectNoNetBelowCost(const BodyDocument& corps)
    {
        for (const LigneDocument& l : corps.store().lines())
            if (l.Type != kSection && l.Qte != 0) {
                EXPECT_GE(l.Prix.PvNet, l.Prix.Deb) << l.Libelle.toStdString();
            }
    }
};

TEST_F(PriceUpdateTest, AForcedNetTotalIsReachedByTheNetPricesAndTheSavedTotalIsIt)
{
    document(QStringLiteral("Devis"), QStringLiteral("DevisLigne"), QStringLiteral("D1"));
    // The turns share one stored document: each opens it after the previous turn saved another
    // total, and must still reach its own target.
    for (const double cible : {207.31, 150.0, 183.0}) {
        const auto corps = openBody(QStringLiteral("DEVCLI"), QStringLiteral("D1"));
        const PriceUpdateOutcome o = MajCoeffActua(*corps, {}, 1, cible, Arrondit(cible / 6.55957, 2), false);

        SCOPED_TRACE(cible);
        EXPECT_EQ(o.recherche.passes, 2) << "the coefficient, then one spread that reaches it";
        EXPECT_EQ(o.recherche.ecart, 0);
        EXPECT_NEAR(o.infos.TotalHT, cible, 1e-9);
        EXPECT_NEAR(o.infos.TotalPv, kNet, 1e-9) << "the sale prices stay";
        expectNoNetBelowCost(*corps);
        expectSameFigures(o.infos, save(*corps));
        EXPECT_NEAR(stored(QStringLiteral("Devis"), QStringLiteral("D1"), QStringLiteral("TotalHT")), cible, 1e-9);
    }
}

TEST_F(PriceUpdateTest, AForcedTotalTheCoefficientGivesTakesOnePass)
{
    document(QStringLiteral("Devis"), QStringLiteral("DevisLigne"), QStringLiteral("D1"));
    const auto corps = openBody(QStringLiteral("DEVCLI"), QStringLiteral("D1"));
    const PriceUpdateOutcome o = MajCoeffActua(*corps, {}, 1.1, 200.75, 0, false);
    EXPECT_EQ(o.recherche.passes, 1);
    EXPECT_NEAR(o.infos.TotalHT, 200.75, 1e-9);
}

TEST_F(PriceUpdateTest, AForcedTotalOverTwiceTheNetTotalLeavesThePricesAtTheCoefficient)
{
    document(QStringLiteral("Devis"), QStringLiteral("DevisLigne"), QStringLiteral("D1"));
    const auto corps = openBody(QStringLiteral("DEVCLI"), QStringLiteral("D1"));
    const PriceUpdateOutcome o = MajCoeffActua(*corps, {}, 1.1, 3 * kNet, 0, false);
    EXPECT_EQ(o.recherche.passes, 1);
    EXPECT_NEAR(o.infos.TotalHT, 200.75, 1e-9);
    EXPECT_NEAR(corps->store().line(1).Prix.PvNet, 55, 1e-9);
    EXPECT_NEAR(corps->store().line(3).Prix.PvNet, 11, 1e-9);
}

TEST_F(PriceUpdateTest, AForcedTotalInEurosMovesTheEuroNetPricesOfAnEuroDocument)
{
    document(QStringLiteral("Devis"), QStringLiteral("DevisLigne"), QStringLiteral("D1"), true);
    const auto corps = openBody(QStringLiteral("DEVCLI"), QStringLiteral("D1"), true);
    // The franc target is 0 and the euro one is set, since the document counts in euros; francs
    // are then derived line by line from the rounded euro prices.
    const PriceUpdateOutcome o = MajCoeffActua(*corps, {}, 1.1, 0, 199.99, false);

    EXPECT_NEAR(o.infos.TotalHTEuro, 199.99, 1e-9);
    for (const LigneDocument& l : corps->store().lines())
        if (l.Type != kSection) {
            EXPECT_NEAR(l.Prix.PvNet, Arrondit(l.Prix.PvNetEuro * 6.55957, 2), 1e-9) << "francs follow the euros";
        }
    expectSameFigures(o.infos, save(*corps));
}

} // namespace
