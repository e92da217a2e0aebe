/*
 * Checks how colour rules pick the colour of a list line. A stored rule is one string of four
 * parts separated by line breaks: field, relation, value and colour. readColourRules parses such
 * strings, PrepareConditions ties each rule to a column and drops those without one, and
 * lineColour tries the rules in order on a line's values, giving 0 when none holds. Preparing
 * comes before colouring in every test, and the values handed to lineColour follow the order of
 * columns().
 */
#include "QtPrinters.h"
#include "lists/engine/ColourRules.h"
#include "platform/dao/Types.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace lists;

namespace {

// Colours carry red in the low byte and blue in the third, so 255 is red and 0xFF0000 is blue.
const int kRed = 255;
const int kBlue = 0xFF0000;

// The order fixes the indexes: Etat 0, Total 1, Date 2. Total is named differently from its source
// field MontantHT, so rules on [Devis].[MontantHT] can only be matched through the source.
QList<ListColumn> columns()
{
    ListColumn etat;
    etat.name = QStringLiteral("Etat");
    etat.sourceTable = QStringLiteral("Devis");
    etat.sourceField = QStringLiteral("Etat");
    ListColumn total;
    total.name = QStringLiteral("Total");
    total.sourceTable = QStringLiteral("Devis");
    total.sourceField = QStringLiteral("MontantHT");
    ListColumn date;
    date.name = QStringLiteral("Date");
    date.sourceTable = QStringLiteral("Devis");
    date.sourceField = QStringLiteral("Date");
    return {etat, total, date};
}

// The value and relation of one rule, with the first two values of the line it is tried on. The
// third is the same date, 15 March 2024, in every case.
struct RuleCase {
    const char* field;
    const char* relation;
    const char* value;
    QVariant etat;
    double total;
    bool holds;
};

class ColourRulesCasesTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ColourRulesCasesTest, HoldsAsTheRelationSays)
{
    const RuleCase c = GetParam();
    // The rule is written out in its stored form, so each case goes through the parser as well.
    const QString item = QString::fromUtf8(c.field) + QLatin1Char('\n') + QString::fromUtf8(c.relation) + QLatin1Char('\n')
        + QString::fromUtf8(c.value) + QLatin1Char('\n') + QString::number(kRed);
    const QList<ColourRule> rules = PrepareConditions(readColourRules({item}), columns());
    ASSERT_EQ(rules.size(), 1);
    EXPECT_EQ(lineColour(rules, {c.etat, c.total, QDate(2024, 3, 15)}), c.holds ? kRed : 0);
}

// Equality respects case, while Comme and Dans ignore it. A null value counts as different from S.
// Entre includes both bounds, so 100 and 200 hold and 200.5 doesn't; 1,5,2 splits into three parts
// and 100, lacks its second bound, so neither holds. Under >= a comma is a decimal one and 1500,5
// equals 1500.5. Numbers compare as numbers: 10 isn't below 9, though it would be as text. The
// empty member of A,,C doesn't match a null field.
INSTANTIATE_TEST_SUITE_P(
    Relations, ColourRulesCasesTest,
    ::testing::Values(RuleCase{"[Devis].[Etat]", "=", "S", QStringLiteral("S"), 0, true},
                      RuleCase{"[Devis].[Etat]", "=", "S", QStringLiteral("s"), 0, false},
                      RuleCase{"[Devis].[Etat]", "Comme", "s*", QStringLiteral("sa"), 0, true},
                      RuleCase{"[Devis].[Etat]", "Comme", "s*", QStringLiteral("SA"), 0, true},
                      RuleCase{"Etat", "Dans", "A,B,C", QStringLiteral("b"), 0, true},
                      RuleCase{"Etat", "Dans", "A,B,C", QStringLiteral("D"), 0, false},
                      RuleCase{"[Devis].[Etat]", "<>", "S", QVariant(), 0, true},
                      RuleCase{"[Devis].[MontantHT]", "Entre", "100,200", QStringLiteral("S"), 100, true},
                      RuleCase{"[Devis].[MontantHT]", "Entre", "100,200", QStringLiteral("S"), 200, true},
                      RuleCase{"[Devis].[MontantHT]", "Entre", "100,200", QStringLiteral("S"), 200.5, false},
                      // Every comma separates, as in the filters: no decimal bound.
                      RuleCase{"[Devis].[MontantHT]", "Entre", "1,5,2", QStringLiteral("S"), 1.7, false},
                      RuleCase{"[Devis].[MontantHT]", "Entre", "100,", QStringLiteral("S"), 150, false},
                      RuleCase{"[Devis].[Etat]", "Entre", " b , d ", QStringLiteral("c"), 0, true},
                      RuleCase{"Etat", "Dans", "A,B,C", QStringLiteral("B"), 0, true},
                      RuleCase{"Etat", "Dans", "A,,C", QString(), 0, false},
                      RuleCase{"[Devis].[MontantHT]", ">=", "1500,5", QStringLiteral("S"), 1500.5, true},
                      RuleCase{"[Devis].[MontantHT]", "<", "9", QStringLiteral("S"), 10, false},
                      RuleCase{"[Devis].[Date]", "<", "01/04/2024", QStringLiteral("S"), 0, true},
                      RuleCase{"[Devis].[Date]", "Entre", "01/01/2024,31/01/2024", QStringLiteral("S"), 0, false}));

TEST(ColourRulesTest, FirstRuleThatHoldsWinsAndRulesOutsideTheListAreDropped)
{
    const QStringList items = {QStringLiteral("[Client].[Nom]\n=\nX\n") + QString::number(kBlue),
                               QStringLiteral("[Devis].[MontantHT]\n>\n10\n") + QString::number(kBlue),
                               QStringLiteral("[Devis].[MontantHT]\n>\n0\n") + QString::number(kRed)};
    const QList<ColourRule> rules = PrepareConditions(readColourRules(items), columns());
    // No column comes from Client, so that rule goes and the other two move up in their order.
    ASSERT_EQ(rules.size(), 2);
    EXPECT_EQ(rules[0].colonne, 1);
    // 50 passes both rules and takes the colour of the first, 5 passes only the second, and -5
    // passes none.
    EXPECT_EQ(lineColour(rules, {QStringLiteral("S"), 50.0, QDate()}), kBlue);
    EXPECT_EQ(lineColour(rules, {QStringLiteral("S"), 5.0, QDate()}), kRed);
    EXPECT_EQ(lineColour(rules, {QStringLiteral("S"), -5.0, QDate()}), 0);
    QStringList many;
    for (int i = 0; i < 7; ++i)
        many << QStringLiteral("Etat\n=\n%1\n1").arg(i);
    // Seven rules are offered, and reading stops at kMaxColourRules without an error.
    EXPECT_EQ(readColourRules(many).size(), kMaxColourRules);
}

TEST(ColourRulesTest, DialogRowsBecomeContiguousRulesAndStoreAsTheyAreRead)
{
    QList<ColourRule> rows(5);
    rows[0] = ColourRule{QStringLiteral("[Devis].[Etat]"), QStringLiteral("="), QStringLiteral("S"), kRed, -1, nullptr};
    // This row has no field and the one for the date has no relation. Both are left out, and the
    // gap closes: MontantHT goes from row 2 to rule 1. The fifth row stays as it was built, empty.
    rows[1] = ColourRule{QString(), QStringLiteral("="), QStringLiteral("X"), kBlue, -1, nullptr};
    rows[2] = ColourRule{QStringLiteral("[Devis].[MontantHT]"), QStringLiteral("Entre"), QStringLiteral("100,200"), kBlue, -1, nullptr};
    rows[3] = ColourRule{QStringLiteral("[Devis].[Date]"), QString(), QStringLiteral("01/01/2024"), kBlue, -1, nullptr};
    const QList<ColourRule> rules = PrepareConditions(rulesFromRows(rows), columns());
    ASSERT_EQ(rules.size(), 2);
    EXPECT_EQ(rules[0].champ, QStringLiteral("[Devis].[Etat]"));
    EXPECT_EQ(rules[1].colonne, 1);
    const QStringList items = colourItems(rules);
    EXPECT_EQ(items[1], QStringLiteral("[Devis].[MontantHT]\nEntre\n100,200\n") + QString::number(kBlue));
    const QList<ColourRule> back = PrepareConditions(readColourRules(items), columns());
    ASSERT_EQ(back.size(), 2);
    // The rules read back must colour as before: S with 150 passes both and takes red from the
    // first, A with 150 passes only the range, and 250 lies outside it.
    EXPECT_EQ(lineColour(back, {QStringLiteral("S"), 150.0, QDate()}), kRed);
    EXPECT_EQ(lineColour(back, {QStringLiteral("A"), 150.0, QDate()}), kBlue);
    EXPECT_EQ(lineColour(back, {QStringLiteral("A"), 250.0, QDate()}), 0);
}

} // namespace
