/*
 * Checks the figures behind the manual price entry, in memory. CalculeNouvellesValeurs applies a
 * change to saisie.actuel and fills saisie.nouveau; ChangeValeurSaisie then takes one typed figure
 * and carries it along the chain from public price to sale price. It works on nouveau, so the
 * calculation has to come first. W must equal the net price after each accepted step. Refusals and
 * questions go through the message recorder, whose argument is the answer given.
 */
#include "library/priceupdate/TarifManuel.h"

#include "library/pricechanges/PriceChange.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using pricechange_tests::change;

// A row with public price 100 and discount 10; Fg 20, Ben 25, coef 1.5.
SaisieTarif row(double pv = 135)
{
    SaisieTarif s;
    // In order: public price, discount, net, Fg, Pr, Ben, coef, Pv. 100 less 10% is 90, 90 x 1.2 =
    // 108 and 108 x 1.25 = 135. Another pv makes the stored sale price differ from what the rates
    // give, which the fixed price case needs.
    s.actuel = {100, 10, 90, 20, 108, 25, 1.5, pv};
    s.W = 90;
    return s;
}

// No supplier row: PA 10, Fg 20, Ben 25, coef 1.5, Pv 15.
SaisieTarif bare()
{
    SaisieTarif s;
    // Without a row the public price equals the net and the discount is 0.
    s.actuel = {10, 0, 10, 20, 12, 25, 1.5, 15};
    s.W = 10;
    return s;
}

struct NewCase {
    const char* name;
    ChangeTarif change;
    SaisieTarif from;
    ValeursTarif expected;
};

void expectValues(const ValeursTarif& got, const ValeursTarif& want)
{
    EXPECT_NEAR(got.PAPublic, want.PAPublic, 1e-9);
    EXPECT_NEAR(got.Remise, want.Remise, 1e-9);
    EXPECT_NEAR(got.PaNet, want.PaNet, 1e-9);
    EXPECT_NEAR(got.Fg, want.Fg, 1e-9);
    EXPECT_NEAR(got.Pr, want.Pr, 1e-9);
    // Wider than the others because the tables write the rate with four decimals, such as 66.6667
    // for two thirds.
    EXPECT_NEAR(got.Ben, want.Ben, 1e-4);
    // Tight enough to show that the coefficient is rounded to six decimals: 150 / 99 is
    // 1.51515151..., and 1.515152 would otherwise be too far off.
    EXPECT_NEAR(got.coef, want.coef, 1e-9);
    EXPECT_NEAR(got.Pv, want.Pv, 1e-9);
}

// Public 110, discount 10, net 99: the edits below start from there.
SaisieTarif afterP()
{
    SaisieTarif s = row();
    CalculeNouvellesValeurs(change('P', 10, false), s);
    return s;
}

} // namespace

TEST(TarifManuelTest, NewValuesPerChangeCode)
{
    // With the sale price fixed at 150, the cost of 118.8 leaves a rate of 150 / 118.8 - 1. B, C
    // and V ignore the flag. V -20% brings 15 down to 12, equal to Pr, so the profit rate is 0 and
    // the coefficient 1.2. A lower case code gives the same figures as the capital.
    const NewCase cases[] = {
        {"P 10% followed", change('P', 10, false), row(), {110, 10, 99, 20, 118.8, 25, 1.5, 148.5}},
        {"P 10% sale price fixed", change('P', 10, true), row(150),
         {110, 10, 99, 20, 118.8, (150 / 118.8 - 1) * 100, 1.515152, 150}},
        {"P amount", change('P', 10, false, false), row(), {110, 10, 99, 20, 118.8, 25, 1.5, 148.5}},
        {"R 20 followed", change('R', 20, false), row(), {100, 20, 80, 20, 96, 25, 1.5, 120}},
        {"F 30 followed", change('F', 30, false), bare(), {10, 0, 10, 30, 13, 25, 1.625, 16.25}},
        {"B 50, never fixed", change('B', 50, true), bare(), {10, 0, 10, 20, 12, 50, 1.8, 18}},
        {"C 2, never fixed", change('C', 2, true), bare(), {10, 0, 10, 20, 12, 66.6667, 2, 20}},
        {"V -20%", change('V', -20, true), bare(), {10, 0, 10, 20, 12, 0, 1.2, 12}},
        {"V amount", change('V', 3, false, false), bare(), {10, 0, 10, 20, 12, 50, 1.8, 18}},
        {"lower case code", change('p', 10, false), row(), {110, 10, 99, 20, 118.8, 25, 1.5, 148.5}},
    };
    for (const NewCase& c : cases) {
        SCOPED_TRACE(c.name);
        SaisieTarif s = c.from;
        CalculeNouvellesValeurs(c.change, s);
        expectValues(s.nouveau, c.expected);
        // W is compared with the net even for changes that leave the net alone.
        EXPECT_NEAR(s.W, c.expected.PaNet, 1e-9);
    }
}

TEST(TarifManuelTest, FixedSalePriceWithoutCostKeepsTheRate)
{
    SaisieTarif s;
    s.actuel = {0, 0, 0, 20, 0, 25, 1.5, 40};
    CalculeNouvellesValeurs(change('P', 10, true), s);
    // A 10% rise on a net of 0 is still 0, so there is no cost to derive a rate from: the sale
    // price drops from 40 to 0 and the 25 is kept.
    EXPECT_EQ(s.nouveau.Pv, 0);
    EXPECT_EQ(s.nouveau.Ben, 25);
}

TEST(TarifManuelTest, HandFixedCoefficientKeepsTheSalePrice)
{
    SaisieTarif s = bare();
    s.actuel.Ben = kBenPrixFixe;
    s.actuel.coef = kCoefPrixFixe;
    // The change asks for the sale price to follow, but the special coefficient wins: the net goes
    // to 11 while rate, coefficient and price stay.
    CalculeNouvellesValeurs(change('P', 10, false), s);
    EXPECT_EQ(s.nouveau.PaNet, 11);
    EXPECT_EQ(s.nouveau.coef, kCoefPrixFixe);
    EXPECT_EQ(s.nouveau.Ben, kBenPrixFixe);
    EXPECT_EQ(s.nouveau.Pv, 15);
}

struct EditCase {
    const char* name;
    int champ;
    double valeur;
    // Decides what a typed net price alters: the discount when true, the public price when false.
    bool fourniture;
    ValeursTarif expected;
};

TEST(TarifManuelTest, TypedValuesFollowThroughTheChain)
{
    // All start from 110, 10, 99. A net of 88 gives 1 - 88 / 110 = 20% discount. A net of 0.001
    // would need more than 99.99%, so the discount stops there and the net becomes 110 x 0.0001 =
    // 0.011 instead of the typed value. For labour the public price takes the 120 and the discount
    // stays at 10. A cost of 128.7 over 99 gives Fg 30, and 178.2 over 118.8 gives Ben 50.
    const EditCase cases[] = {
        {"public price", kChampPublic, 120, true, {120, 10, 108, 20, 129.6, 25, 1.5, 162}},
        {"discount", kChampRemise, 20, true, {110, 20, 88, 20, 105.6, 25, 1.5, 132}},
        {"net price gives the discount", kChampNet, 88, true, {110, 20, 88, 20, 105.6, 25, 1.5, 132}},
        {"net price far below: discount capped", kChampNet, 0.001, true,
         {110, 99.99, 0.011, 20, 0.0132, 25, 1.5, 0.0165}},
        {"labour: public follows net", kChampNet, 120, false, {120, 10, 120, 20, 144, 25, 1.5, 180}},
        {"overhead rate", kChampFg, 30, true, {110, 10, 99, 30, 128.7, 25, 1.625, 160.875}},
        {"cost price gives the overhead rate", kChampPr, 128.7, true, {110, 10, 99, 30, 128.7, 25, 1.625, 160.875}},
        {"profit rate", kChampBen, 50, true, {110, 10, 99, 20, 118.8, 50, 1.8, 178.2}},
        {"coefficient", kChampCoef, 1.8, true, {110, 10, 99, 20, 118.8, 50, 1.8, 178.2}},
        {"sale price gives the rate and is kept", kChampPv, 178.2, true,
         {110, 10, 99, 20, 118.8, 50, 1.8, 178.2}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        MessageRecorder messages;
        SaisieTarif s = afterP();
        s.fourniture = c.fourniture;
        ASSERT_TRUE(ChangeValeurSaisie(s, c.champ, c.valeur));
        expectValues(s.nouveau, c.expected);
        EXPECT_NEAR(s.W, c.expected.PaNet, 1e-9);
        // None of these values crosses a limit, so none may raise a question.
        EXPECT_TRUE(messages.shown.isEmpty());
    }
}

TEST(TarifManuelTest, RefusalsLeaveTheValuesAsTheyWere)
{
    struct Refusal {
        const char* name;
        int champ;
        double valeur;
        QString text;
        QString title;
    };
    // Each value is just past its limit: 111 over the public 110, 98 under the net 99. The last
    // three lead to a sale price under 99 and ask for confirmation: 118.8 less 20% is 95.04, 99 x
    // 0.9 is 89.1, and 90 is typed directly.
    const Refusal cases[] = {
        {"net above public", kChampNet, 111, "Le prix d'achat net ne peut être\nsupérieur au prix d'achat public !",
         "Tarifs des articles"},
        {"cost below net", kChampPr, 98, "Le prix de revient ne peut être\ninférieur au prix d'achat net !",
         "Contrôle de saisie"},
        {"profit rate refused", kChampBen, -20,
         "Le prix de vente est inférieur prix d'achat net !\n\nConfirmez-vous le bénéfice saisi ?",
         "Contrôle de saisie"},
        {"coefficient refused", kChampCoef, 0.9,
         "Le prix de vente est inférieur prix d'achat net !\n\nConfirmez-vous le coefficient saisi ?",
         "Contrôle de saisie"},
        {"sale price refused", kChampPv, 90,
         "Le prix de vente est inférieur prix d'achat net !\n\nConfirmez-vous le prix de vente saisi ?",
         "Contrôle de saisie"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        MessageRecorder messages(2);  // "Non"
        SaisieTarif s = afterP();
        // A refusal must put back whatever was computed on the way, so the whole set is compared
        // with this copy.
        const SaisieTarif before = s;
        EXPECT_FALSE(ChangeValeurSaisie(s, c.champ, c.valeur));
        expectValues(s.nouveau, before.nouveau);
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_EQ(messages.texts.at(0), c.text);
        EXPECT_EQ(messages.titles.at(0), c.title);
    }
}

// Imported rows can carry a discount of 100 % or more, or a profit rate of
// -100 %: the values that would divide by them are refused or taken as they
// stand, never stored infinite.
TEST(TarifManuelTest, ADiscountOfAHundredPercentOrAProfitOfMinusAHundredStoresNoInfinitePrice)
{
    const QString refused = QStringLiteral("La remise du fournisseur est de 100 % ou plus :\nle prix d'achat public ne "
                                           "peut être\ncalculé. Corrigez d'abord la remise.");
    for (int champ : {kChampNet, kChampPr}) {
        SCOPED_TRACE(champ);
        MessageRecorder messages;
        SaisieTarif s;
        // With a discount of 100 the public price would be the net divided by 1 - 1. Typing the
        // cost meets the same division, as it first gives a net.
        s.actuel = {0, 100, 0, 20, 0, 25, 1.5, 0};
        // Setting Fg to the 20 it already has changes nothing; it serves to fill nouveau from
        // actuel. Later tests do the same.
        CalculeNouvellesValeurs(change('F', 20, false), s);
        const SaisieTarif before = s;
        EXPECT_FALSE(ChangeValeurSaisie(s, champ, 48));
        expectValues(s.nouveau, before.nouveau);
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_EQ(messages.texts.at(0), refused);
    }
    MessageRecorder messages;
    SaisieTarif s;
    s.actuel = {0, 0, 0, 20, 0, -100, 0, 0};
    CalculeNouvellesValeurs(change('F', 20, false), s);
    ASSERT_TRUE(ChangeValeurSaisie(s, kChampPv, 50));
    // Going back from 50 through a rate of -100% would divide by zero, so the cost takes the sale
    // price and the rate becomes 0.
    EXPECT_EQ(s.nouveau.Pr, 50);
    EXPECT_EQ(s.nouveau.Ben, 0);
    EXPECT_TRUE(std::isfinite(s.nouveau.coef));
}

TEST(TarifManuelTest, ConfirmedQuestionsTakeTheValue)
{
    MessageRecorder messages(1);  // "Oui"
    SaisieTarif s = afterP();
    ASSERT_TRUE(ChangeValeurSaisie(s, kChampPv, 90));
    EXPECT_EQ(s.nouveau.Pv, 90);
    EXPECT_NEAR(s.nouveau.Ben, (90 / 118.8 - 1) * 100, 1e-9);
    ASSERT_TRUE(ChangeValeurSaisie(s, kChampCoef, 0.9));
    // The second edit starts from the net, still 99: 99 x 0.9 = 89.1. That is below the net again,
    // hence a second question.
    EXPECT_NEAR(s.nouveau.Pv, 89.1, 1e-9);
    EXPECT_EQ(messages.shown.size(), 2);
}

TEST(TarifManuelTest, CoefficientBelowOneWithoutCurrentNetIsNotQuestioned)
{
    // The recorder would answer no, so an accepted value with no message proves that nothing was
    // asked. There is no net price to fall below here.
    MessageRecorder messages(2);
    SaisieTarif s;
    s.actuel = {0, 0, 0, 20, 0, 25, 1.5, 0};
    CalculeNouvellesValeurs(change('F', 20, false), s);
    EXPECT_TRUE(ChangeValeurSaisie(s, kChampCoef, 0.5));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(TarifManuelTest, SalePriceAboveTheRateCeilingIsClampedAndSaid)
{
    MessageRecorder messages;
    SaisieTarif s = afterP();
    ASSERT_TRUE(ChangeValeurSaisie(s, kChampPv, 2000));
    // 2000 over 118.8 is a profit of about 1583%, above the ceiling. The typed price is kept and
    // the rate alone is replaced by the special value.
    EXPECT_EQ(s.nouveau.Pv, 2000);
    EXPECT_EQ(s.nouveau.Ben, kBenPrixFixe);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts.at(0).startsWith("Le bénéfice obtenu : 1"));
    EXPECT_TRUE(messages.texts.at(0).endsWith("est au dessus du plafond : 999,9999 %"));
}

TEST(TarifManuelTest, NetPriceWithoutPublicPriceGivesThePublicPrice)
{
    MessageRecorder messages;
    SaisieTarif s;
    s.actuel = {0, 20, 0, 20, 0, 25, 1.5, 0};
    CalculeNouvellesValeurs(change('F', 20, false), s);
    ASSERT_TRUE(ChangeValeurSaisie(s, kChampNet, 80));
    // With no public price to compare, the stored discount is kept and worked backwards: 80 / 0.8
    // = 100. The sale price follows as 80 x 1.2 x 1.25 = 120.
    EXPECT_NEAR(s.nouveau.PAPublic, 100, 1e-9);
    EXPECT_NEAR(s.nouveau.Pv, 120, 1e-9);
}

TEST(TarifManuelTest, CostPriceWithoutNetPriceTakesTheNetBackThroughTheOverheadRate)
{
    MessageRecorder messages;
    SaisieTarif s;
    s.actuel = {0, 20, 0, 20, 0, 25, 1.5, 0};
    CalculeNouvellesValeurs(change('F', 20, false), s);
    ASSERT_TRUE(ChangeValeurSaisie(s, kChampPr, 96));
    // When a net exists, a typed cost changes Fg. Here there is none, so Fg stays at 20 and gives
    // the net: 96 / 1.2 = 80, then 80 / 0.8 = 100 for the public price.
    EXPECT_NEAR(s.nouveau.PaNet, 80, 1e-9);
    EXPECT_NEAR(s.W, 80, 1e-9);
    EXPECT_NEAR(s.nouveau.PAPublic, 100, 1e-9);
    EXPECT_EQ(s.nouveau.Fg, 20);
    EXPECT_NEAR(s.nouveau.Pv, 120, 1e-9);
}
