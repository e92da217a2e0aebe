/*
 * Evaluates one-line expressions of the layout language and compares each result with a table.
 * Most tests hand rows of text and expected value to a shared helper, which gives every row a
 * fresh language so that no variable or remembered value passes between them. The last two tests
 * keep one language across several evaluations, because assignment and change detection depend on
 * what an earlier line left behind.
 */
#include "LanguageFixture.h"

#include "platform/runtime/Conversions.h"

#include <gtest/gtest.h>

using namespace languagetest;

namespace {

struct Row {
    const char* text;
    QVariant expected;   // a number compares as a number, anything else as text
};

// An ASSERT in a helper only leaves the helper: after a failed evaluation the remaining rows of
// that table are not tried, but the calling test goes on. The optional setUp prepares the language
// before the row is evaluated.
void expectRows(const QList<Row>& rows, const std::function<void(LayoutLanguage&)>& setUp = {})
{
    for (const Row& r : rows) {
        LayoutLanguage language;
        if (setUp)
            setUp(language);
        const QString text = QString::fromUtf8(r.text);
        const Outcome o = evaluate(language, text);
        ASSERT_TRUE(o.ok) << r.text << ": " << o.messages.join(QLatin1Char('|')).toStdString();
        // The type of the expected value chooses the comparison. With a number, the result goes
        // through CDbl first, so a text that reads as the same number passes too.
        if (r.expected.typeId() == QMetaType::QString)
            EXPECT_EQ(runtime::CStr(o.value), r.expected.toString()) << r.text;
        else
            EXPECT_DOUBLE_EQ(runtime::CDbl(o.value), r.expected.toDouble()) << r.text;
    }
}

// Yields a QString, which is what sends a row to the text comparison, and reads the source as
// UTF-8 so that accents survive.
QVariant text(const char* s)
{
    return QString::fromUtf8(s);
}

TEST(ExpressionsTest, PrioritiesComeFromTheKeywordTextAndTheParentheses)
{
    // Equal priorities go from left to right, so 10 - 2 - 3 is 5 and not 11. Division by zero
    // gives 0 instead of an error.
    expectRows({
        {"2 + 3 × 4", 14},
        {"(2 + 3) × 4", 20},
        {"10 - 2 - 3", 5},
        {"-5 + 2", -3},
        {"2 + -3", -1},             // a minus after an operator is a sign
        {"7 / 0", 0},
        {"7 / 2", 3.5},
        {"50 %", 0.5},
        {"2 ^ 10", 1024},
        {"ABS (-5)", 5},            // the sign is inside a parenthesis, so it goes first
        {"2 3", 2},                 // operands without operator: the first is the value
        {"1.5 + 1", 2.5},
        {"12abc + 1", 13},          // a token starting with a digit reads as far as it can
    });
}

TEST(ExpressionsTest, ComparisonsAndLogicGiveMinusOneOrZero)
{
    // True is -1, with all bits set, so OU and ET can work on bits and still serve as logic: 6 OU
    // 3 is 110 or 011, which is 7, and 6 ET 3 is 2. The equality row needs SI in front, since a
    // first equal sign would assign.
    expectRows({
        {"3 > 2", -1},
        {"3 < 2", 0},
        {"3 >= 3", -1},
        {"2 <= 1", 0},
        {"2 <> 2", 0},
        {"SI 2 = 2", -1},           // after SI the sign compares
        {"6 OU 3", 7},
        {"6 ET 3", 2},
        {"3 > 2 ET 1 < 2", -1},
        {"\"Dupont\" COMME \"D*\"", -1},
        {"\"A1\" COMME \"A#\"", -1},
        {"\"b\" COMME \"[a-c]\"", -1},
        {"\"d\" COMME \"[!a-c]\"", -1},
        {"\"abc\" COMME \"a?\"", 0},
    });
}

TEST(ExpressionsTest, TextsJoinAndKeepWhatTheyHold)
{
    expectRows({
        {"\"ab\" & 12", text("ab12")},
        {"007 & \"x\"", text("007x")},       // no number is read where a text is taken
        {"\"Du\" + \"pont\"", text("Dupont")},
        {"Inconnu", text("Inconnu")},        // a name that is nothing else is its own text
        {"\"l'été\"", text("l'été")},
    });
}

TEST(ExpressionsTest, EveryFunctionTakesItsOperands)
{
    // Angles are in degrees. One month after 31/01/2024 is held to the last day of February, and
    // DATEDIFF counts boundaries crossed, so one day over New Year is a whole year. The 60 days
    // are 31 of January and 29 of a leap February. ARRONDI takes 2.5 up to 3, not to the even 2,
    // and a text that is no date gives 0.
    expectRows({
        {"SIN 30", 0.5},
        {"COS 60", 0.5},
        {"COS 90", 0},               // rounded to 10 decimals, not 6E-17
        {"TAN 45", 1},
        {"RAC 16", 4},
        {"ABS (2 - 7)", 5},
        {"VAL \"12.5abc\"", 12.5},
        {"CAR 65", text("A")},
        {"CAR 128", text("€")},
        {"LNG \"été\"", 3},
        {"LNG 12345", 5},
        {"MAJUS \"été\"", text("ÉTÉ")},
        {"MINUS \"ABC\"", text("abc")},
        {"GAUCHE \"abcdef\" 3", text("abc")},
        {"GAUCHE 012345 3", text("012")},
        {"DROITE \"abcdef\" 2", text("ef")},
        {"MILIEU \"abcdef\" 2 3", text("bcd")},
        {"ARRONDI 3.14159 2", 3.14},
        {"ARRONDI 2.5 0", 3},
        {"DATEADD \"m\" 1 \"31/01/2024\"", text("29/02/2024")},
        {"DATEADD \"d\" 1 \"demain\"", 0},
        {"DATEDIFF \"d\" \"01/01/2024\" \"01/03/2024\"", 60},
        {"DATEDIFF \"yyyy\" \"31/12/2023\" \"01/01/2024\"", 1},
        {"DATEDIFF \"d\" \"hier\" \"01/01/2024\"", 0},
        {"EVAL \"2 + 3\"", 5},
        {"ÉVAL (\"MAJUS \" & \"x\")", text("X")},
        {"CONVERSIONDEVISE 100 \"01/01/2001\" \"F\" \"E\"", 0},
    });
}

TEST(ExpressionsTest, TextsAndNumbersConvertEachWay)
{
    // An operator settles how its operands are read: + adds as soon as one side is a number, so
    // "10" + 5 is 15, whereas two texts are joined. Comparison does not convert in that way, and
    // functions convert each operand to the kind they need.
    expectRows({
        {"SIN \"30\"", 0.5},
        {"RAC \"16\"", 4},
        {"ABS \"-5\"", 5},
        {"VAL 12", 12},
        {"CAR \"65\"", text("A")},
        {"MAJUS 12", text("12")},
        {"DROITE 2024 2", text("24")},
        {"MILIEU 123456 2 \"3\"", text("234")},
        {"ARRONDI \"3,14159\" 2", 3.14},        // a text reads with the regional decimal
        {"DATEADD \"d\" \"1\" \"31/12/2023\"", text("01/01/2024")},
        {"\"10\" + 5", 15},
        {"\"10\" > 5", -1},                      // a text is above any number
        {"\"dupont\" COMME \"D*\"", -1},         // letters match whatever their case
        {"[GAUCHE] \"abc\" 1", text("a")},      // brackets do not stop a keyword
    });
}

TEST(ExpressionsTest, TheFirstEqualSignAssignsAndTheNextCompare)
{
    LayoutLanguage language;
    language.MotsClesEdition();
    language.setGlobal(QStringLiteral("x"), 0);
    Outcome o = evaluate(language, QStringLiteral("x = 5"));
    EXPECT_EQ(o.value.toInt(), 5);
    QVariant x;
    // Set as x and looked up as X: names do not depend on case.
    ASSERT_TRUE(language.ChercheObjetEdition(QStringLiteral("X"), x));
    EXPECT_EQ(x.toInt(), 5);

    for (const auto& [line, expected] : {std::pair{"y = x = 5", -1}, std::pair{"y = x = 4", 0}}) {
        // 99 is neither of the two possible results, so a line that failed to assign y would show.
        language.setGlobal(QStringLiteral("y"), 99);
        evaluate(language, QString::fromUtf8(line));
        QVariant y;
        ASSERT_TRUE(language.ChercheObjetEdition(QStringLiteral("y"), y));
        EXPECT_EQ(y.toInt(), expected) << line;
    }
    // The assignment takes the whole expression on its right, with the usual priorities, and the
    // statement's value is what was assigned.
    EXPECT_EQ(evaluate(language, QStringLiteral("x = 2 + 3 × 4")).value.toDouble(), 14);
}

TEST(ExpressionsTest, ChangeIsTrueTheFirstTimeThenOnlyWhenTheValueChanges)
{
    LayoutLanguage language;
    QList<int> seen;
    // The language remembers the last value between evaluations, which is why the five calls share
    // one object.
    for (const char* value : {"\"C1\"", "\"C1\"", "\"C2\"", "\"C2\"", "\"C1\""})
        seen << evaluate(language, QStringLiteral("CHANGEMENT ") + QString::fromUtf8(value)).value.toInt();
    // Each value is compared with the one just before it, not with those seen earlier, so the
    // return to C1 counts as a change.
    EXPECT_EQ(seen, (QList<int>{-1, 0, -1, 0, -1}));
    EXPECT_EQ(evaluate(language, QStringLiteral("CHANGEMENT PAGE")).value.toInt(), 0);
}

} // namespace
