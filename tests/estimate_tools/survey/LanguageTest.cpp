#include "SurveyFixture.h"

#include "estimate_tools/survey/SurveyOperators.h"

#include <cmath>
#include <ostream>

using survey::SurveyValue;

namespace {

// What one text gives: a number, a text, a truth value, nothing, or an error
// with its message.
struct Expected {
    enum Kind { Number, Text, Truth, Empty, Error } kind;
    double number = 0;
    const char* text = "";
    int typeLigne = -1;
};

Expected number(double n, int type = -1) { return {Expected::Number, n, "", type}; }
Expected text(const char* t, int type = -1) { return {Expected::Text, 0, t, type}; }
Expected truth(bool b, int type = -1) { return {Expected::Truth, b ? -1.0 : 0.0, "", type}; }
Expected error(int n, const char* message) { return {Expected::Error, double(n), message, -1}; }

struct Case {
    const char* statement;
    Expected expected;
    double valPrec = 0;
    int zone = 0;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.statement;
}

void check(const Case& c, const Evaluation& e, const MessageRecorder& messages)
{
    SCOPED_TRACE(c.statement);
    const Expected& x = c.expected;
    if (x.kind == Expected::Error) {
        ASSERT_TRUE(e.value.isError());
        EXPECT_EQ(e.value.errorNumber(), int(x.number));
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_EQ(messages.texts.first(), QString::fromUtf8(x.text));
        EXPECT_EQ(messages.titles.first(), QString::fromUtf8("Erreur métré"));
        EXPECT_EQ(messages.shown.first().icon, 0);
        return;
    }
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    EXPECT_EQ(e.typeLigne, x.typeLigne);
    switch (x.kind) {
    case Expected::Number:
        ASSERT_EQ(e.value.kind(), SurveyValue::Kind::Number);
        EXPECT_NEAR(e.value.toNumber(), x.number, 1e-9);
        break;
    case Expected::Truth:
        ASSERT_EQ(e.value.kind(), SurveyValue::Kind::Truth);
        EXPECT_EQ(e.value.toNumber(), x.number);
        break;
    case Expected::Text:
        ASSERT_EQ(e.value.kind(), SurveyValue::Kind::Text);
        EXPECT_EQ(e.value.toText(), QString::fromUtf8(x.text));
        break;
    default:
        EXPECT_TRUE(e.value.isEmpty());
        break;
    }
}

class LanguageStatementsTest : public SurveyLanguageTest, public ::testing::WithParamInterface<Case> {};

TEST_P(LanguageStatementsTest, GiveTheirValueTypeAndError)
{
    const Case& c = GetParam();
    const Evaluation e = evaluate(c.statement, c.zone, c.valPrec);
    check(c, e, messages);
}

// The surprises of the flat reduction by rank are what stored surveys rely
// on: each has its row.
INSTANTIATE_TEST_SUITE_P(Priorities, LanguageStatementsTest, ::testing::Values(
    Case{"2 + 3 × 4", number(14)},
    Case{"(2 + 3) × 4", number(20)},
    Case{"10 - 4 - 3", number(3)},                       // leftmost first
    Case{"2 × -3", error(4003, "Opérande manquante.")},  // "×" meets the "-" as its operand
    Case{"2 × (-3)", number(-6)},
    Case{"2 + -3", number(-1)},                          // "-" after an operator negates
    Case{"ARRONDI [a] / 3, 2", error(4003, "Opérande manquante.")},
    Case{"[a] = 10 : ARRONDI([a] / 3, 2)", number(3.33)},
    Case{"2,5", number(5)},                              // two operands, the last one wins
    Case{"2.5", number(2.5)},
    Case{"1.2.3", number(1.2)},                          // the decimal reading stops
    Case{"20 %", number(0.2)},
    Case{"100 × 5 %", number(5)},
    Case{"SIN 30 + 1", number(1.5)},                     // a function takes the operand right after it
    Case{"mur DU 3 × 2", number(6)},                     // filler words are dropped
    Case{"((((1))))", number(1)}));

INSTANTIATE_TEST_SUITE_P(AssignmentsAndConditions, LanguageStatementsTest, ::testing::Values(
    Case{"[a] = 5 / 0", number(0, 4)},                   // a zero divisor gives 0, no message
    Case{"[a] = 2 = 2", truth(true, 4)},                 // the second "=" compares
    Case{"SI [L] > 3 ALORS 1 SINON 2", number(2)},
    Case{"[a] = 2 : SI [a] > (1) ALORS 5 SINON 6", number(5)},
    Case{"SI [a] > (1) ALORS 5 SINON 6", number(6)},
    Case{"[c] = 7 : [x] = SI [c] ALORS 1 SINON 2", number(1, 4)},
    Case{"SI 0 ALORS 1 sinon 2", number(2)},             // "SINON" in any case
    Case{"SI 0 ALORS [SINONS] SINON 2", number(2)},      // only the whole word counts
    Case{"SI 0 ALORS 1", text("")},                      // nothing left after a false condition
    Case{"SI 1 > 0", truth(true)},                       // no "ALORS": evaluated as written
    Case{"[a] = 2 : [a] × 3", number(6)},                // the last statement decides the type
    Case{"[Quantité] = 3", number(3, 5)},
    Case{"[quantité] = 3", number(3, 5)},
    Case{"[Quantité] = 3", number(3, 4), 0, 1},          // type 5 only in the quantity zone
    Case{"[a] = 1 2", error(4005, "Affectation multiple impossible.")},
    Case{"= 2", error(4003, "Opérande manquante.")},
    Case{"× 1.2", number(12), 10},                       // the carried value is the left operand
    Case{"- 3", number(7), 10},
    Case{"/ 4", number(2.5), 10}));

INSTANTIATE_TEST_SUITE_P(TextsAndErrors, LanguageStatementsTest, ::testing::Values(
    Case{"CAR 300", error(4004, "Fonction Car() : valeur de 0 à 255 uniquement.")},
    Case{"CAR -1", error(4004, "Fonction Car() : valeur de 0 à 255 uniquement.")},  // negated first
    Case{"CAR 65", text("A")},
    Case{"CAR 128", text("€")},                          // the Windows character set
    Case{"12 ' un commentaire", number(12)},
    Case{"\"l'eau\" ' un commentaire", text("l'eau")},   // an apostrophe inside a text stays
    Case{"Murs du salon :", text("")},                   // a heading
    Case{"\"a:b\"", text("a:b")},                        // a colon inside a text stays
    Case{"(1 + 2", error(4006, "Parenthèses incohérentes.")},
    Case{"1 + 2)", error(4006, "Parenthèses incohérentes.")},
    Case{"99999999999", error(6, "Dépassement de capacité")},
    Case{"99999999999.0", number(99999999999.0)},
    Case{"3abc", error(13, "Incompatibilité de type")},
    Case{"\"abc\" + 1", error(13, "Incompatibilité de type")},
    Case{"RAC (-4)", error(5, "Argument ou appel de procédure incorrect")},
    Case{"10 ^ 400", error(6, "Dépassement de capacité")},
    Case{"GLOBAL", error(4003, "Opérande manquante.")}));

// Each operator and function once, with numbers and texts.
INSTANTIATE_TEST_SUITE_P(ReductionRules, LanguageStatementsTest, ::testing::Values(
    Case{"\"Carrelage\" COMME \"car*\"", truth(true)},
    Case{"\"abc\" COMME \"a?c\"", truth(true)},
    Case{"\"abc\" COMME \"a?\"", truth(false)},
    Case{"\"T2\" COMME \"T#\"", truth(true)},
    Case{"\"TA\" COMME \"T#\"", truth(false)},
    Case{"\"b\" COMME \"[abc]\"", truth(true)},
    Case{"GAUCHE \"abcdef\", 2", text("ab")},
    Case{"GAUCHE \"abc\", 10", text("abc")},             // past the end: the whole text
    Case{"DROITE \"abc\", 10", text("abc")},
    Case{"DROITE \"abcdef\", 2", text("ef")},
    Case{"MILIEU \"abcdef\", 2, 3", text("bcd")},
    Case{"MILIEU \"abc\", 3, 5", text("c")},
    Case{"MILIEU \"abc\", 5, 2", text("")},
    Case{"MAJUS \"plâtre\"", text("PLÂTRE")},
    Case{"LNG \"abc\"", number(3)},
    Case{"LNG 12.5", number(4)},                          // "12,5"
    Case{"[a] = (GAUCHE \"abc\", 2)", text("ab", 4)},
    Case{"[a] = GAUCHE \"abc\", 2", error(4005, "Affectation multiple impossible.")},
    Case{"1 OU 2", number(3)},                            // whole numbers bit by bit
    Case{"6 ET 3", number(2)},
    Case{"(1 > 0) OU (2 > 3)", truth(true)},
    Case{"(1 > 0) ET (2 > 3)", truth(false)},
    Case{"3 > 2", truth(true)},
    Case{"3 < 2", truth(false)},
    Case{"3 >= 3", truth(true)},
    Case{"4 <= 3", truth(false)},
    Case{"4 <> 3", truth(true)},
    Case{"SI 1 = 1 ALORS 3", number(3)},                  // after "SI", "=" compares
    Case{"\"abc\" < \"abd\"", truth(true)},
    Case{"9 < \"10\"", truth(true)},                      // a number is below any text
    Case{"2 & \"m\"", text("2m")},
    Case{"\"Mur de \" & 3", text("Mur de 3")},            // a text keeps its closing blanks
    Case{"2.5 & \" m²\"", text("2,5 m²")},
    Case{"7 + 2", number(9)},
    Case{"7 - 2", number(5)},
    Case{"7 × 2", number(14)},
    Case{"7 / 2", number(3.5)},
    Case{"2 ^ 10", number(1024)},
    Case{"ARRONDI 2.675, 2", number(2.68)},
    Case{"ARRONDI 2.5, 0", number(3)},
    Case{"ARRONDI 1234.56, (0 - 2)", number(1235)},      // n of 0 or less: a whole number
    Case{"ARRONDI 1234.56, (-2)", error(4003, "Opérande manquante.")},  // the comma only separates: 1234.56 - 2
    Case{"SIN 30", number(0.5)},
    Case{"COS 60", number(0.5)},
    Case{"TAN 45", number(1)},
    Case{"RAC 16", number(4)},
    Case{"FORMAT 1234.5, \"#,0.00\"", text("1 234,50")},
    Case{"FORMAT 3, \"0.0\" & \" m\"", text("3,0 m")}));  // "FORMAT" outranks "&"

TEST(LanguageKeywordsTest, RankEachOperatorByItsPlaceInTheKeywordText)
{
    EXPECT_EQ(survey::standardKeywords().size(), 123);
    survey::KeywordRanks ranks;
    ranks.setText(survey::standardKeywords());
    const std::pair<const char*, int> expected[] = {
        {"GLOBAL", 1}, {"VOIR", 8},  {"COMME", 13}, {"GAUCHE", 19}, {"DROITE", 26}, {"MILIEU", 33},
        {"MAJUS", 40}, {"CAR", 46},  {"LNG", 50},   {":=", 54},     {"OU", 57},     {"ET", 60},
        {">", 63},     {"<", 65},    {">=", 67},    {"<=", 70},     {"<>", 73},     {"=", 76},
        {"&", 78},     {"+", 80},    {"-", 82},     {"×", 84},      {"/", 86},      {"%", 88},
        {"^", 90},     {"ARRONDI", 92}, {"SIN", 100}, {"COS", 104}, {"TAN", 108},   {"RAC", 112},
        {"FORMAT", 116}, {"PI", 0},  {"*", 0}};
    for (const auto& [word, rank] : expected)
        EXPECT_EQ(ranks.rankOf(QString::fromUtf8(word)), rank) << word;
}

using LanguageSurveyLanguageTest = SurveyLanguageTest;

TEST_F(LanguageSurveyLanguageTest, UnsetVariableInAConditionIsCreatedWithZero)
{
    evaluate("SI [L] > 3 ALORS 1 SINON 2");
    EXPECT_EQ(variable("[l]"), SurveyValue::number(0));
    EXPECT_TRUE(language.ModifLocal());
}

TEST_F(LanguageSurveyLanguageTest, AssignmentAgainstComparisonAndConditionalAssignment)
{
    evaluate("[a] = 2 = 2");
    EXPECT_EQ(variable("[a]"), SurveyValue::truth(true));

    // The assignment is reduced with the condition: [x] takes [c].
    evaluate("[c] = 7 : [x] = SI [c] ALORS 1 SINON 2");
    EXPECT_EQ(variable("[x]"), SurveyValue::number(7));

    evaluate("[c] = 0 : SI [c] ALORS [y] = 1 SINON [y] = 2");
    EXPECT_EQ(variable("[y]"), SurveyValue::number(2));
    evaluate("[c] = 1 : SI [c] ALORS [y] = 1 SINON [y] = 2");
    EXPECT_EQ(variable("[y]"), SurveyValue::number(1));
}

TEST_F(LanguageSurveyLanguageTest, NamesKeepTheirBracketsAndIgnoreCase)
{
    evaluate("[Surface] = 4 : Surface = 9");
    EXPECT_EQ(variable("[SURFACE]"), SurveyValue::number(4));
    EXPECT_EQ(variable(" surface "), SurveyValue::number(9));
    EXPECT_NEAR(evaluate("PI").value.toNumber(), 3.1415926535, 1e-12);
}

TEST_F(LanguageSurveyLanguageTest, VoirAsksAndNoStopsTheWholeText)
{
    {
        MessageRecorder no(2);
        const Evaluation e = evaluate("[a] = 1 : VOIR 5 : [a] = 2");
        EXPECT_TRUE(e.value.isEmpty()); // shown and counted as 0 by a survey line
        ASSERT_EQ(no.shown.size(), 1);
        EXPECT_EQ(no.titles.first(), u8("Voir"));
        EXPECT_EQ(no.shown.first().lines, QStringList({u8("5"), QString(), u8("Continuer ?")}));
        EXPECT_EQ(no.shown.first().icon, 2);
        EXPECT_EQ(variable("[a]"), SurveyValue::number(1));
    }
    {
        MessageRecorder yes(1);
        const Evaluation e = evaluate("VOIR 2.5");
        EXPECT_EQ(e.value, SurveyValue::text(QString())); // nothing left: the empty text
        EXPECT_EQ(e.typeLigne, -1);
        EXPECT_EQ(yes.shown.first().lines.first(), u8("2,5"));
        EXPECT_EQ(evaluate("VOIR 5 : 3").value, SurveyValue::number(3));
    }
}

TEST_F(LanguageSurveyLanguageTest, TokenLimitIsFiveHundredPerStatement)
{
    QStringList ones(500, u8("1"));
    EXPECT_EQ(evaluate(ones.join(u' ')).value, SurveyValue::number(1));
    EXPECT_TRUE(messages.texts.isEmpty());

    ones << u8("1");
    const Evaluation e = evaluate(ones.join(u' '));
    EXPECT_EQ(e.value.errorNumber(), 9);
    EXPECT_EQ(messages.texts, QStringList({u8("L'indice n'appartient pas à la sélection")}));

    // Each statement has its own 500.
    messages.texts.clear();
    EXPECT_EQ(evaluate(QStringList(300, u8("1")).join(u' ') + u8(" : ") + QStringList(300, u8("2")).join(u' ')).value,
              SurveyValue::number(2));
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(LanguageSurveyLanguageTest, DeepNestingAndLongInputsDoNotBreakTheEvaluator)
{
    const int depth = 200000;
    EXPECT_EQ(evaluate(QString(depth, u'(') + u8("2 + 3") + QString(depth, u')')).value, SurveyValue::number(5));
    EXPECT_EQ(evaluate(QString(depth, u'(') + u8("2")).value.errorNumber(), 4006);

    // A million characters on one line stop at the token limit.
    QString longLine;
    for (int i = 0; i < 250000; ++i)
        longLine += u8("1 + ");
    EXPECT_EQ(evaluate(longLine + u8("1")).value.errorNumber(), 9);

    // Many "SINON" that never balance are searched once each.
    QString conditions = u8("SI 0 ALORS (");
    for (int i = 0; i < 100000; ++i)
        conditions += u8(" SINON");
    EXPECT_EQ(evaluate(conditions + u8(")")).value, SurveyValue::text(QString()));
}

TEST_F(LanguageSurveyLanguageTest, ErrorStopsTheTextAndIsShownOnce)
{
    const Evaluation e = evaluate("[a] = 1 : 2 × -3 : [a] = 2");
    EXPECT_EQ(e.value.errorNumber(), 4003);
    EXPECT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(variable("[a]"), SurveyValue::number(1));
}

TEST_F(LanguageSurveyLanguageTest, PreparingAZoneKeepsItsLineNumbering)
{
    using survey::SurveyLanguage;
    EXPECT_EQ(SurveyLanguage::Metre_Epure(u8("  10\r\nTitre :\r\n20 ' vingt\r\n\r\n  \r\n")), u8("10\r\r20"));
    // Quotes are counted from the start of the zone: an open quote on a line
    // keeps the apostrophes of the next lines.
    EXPECT_EQ(SurveyLanguage::Metre_Epure(u8("\"a\r'b")), u8("\"a\r'b"));
    EXPECT_EQ(SurveyLanguage::Metre_Epure(u8("' tout\r\n' commentaire")), QString());
}

} // namespace
