/*
 * Checks the values and errors of the engine's functions and operators by running them in SQLite
 * through MemoryDatabase. An expression is put after SELECT, translated and executed, and the
 * printed result is compared as text. Failures take another path: errorOf returns SQLite's
 * message, and functionError decodes the number carried in it.
 */
#include "MemoryDatabase.h"

#include "platform/dao/sql/Translate.h"
#include "platform/runtime/Regional.h"

#include <gtest/gtest.h>

namespace {

struct ValueCase {
    const char* expression;
    const char* value;
};

// Each expression is read as SELECT <expression>; values as the fixture
// prints them (numbers in C form, texts as they are).
const ValueCase kValues[] = {
    {"Mid$('Bonjour', 4, 2)", "jo"},
    {"Mid('Bonjour', 4)", "jour"},
    {"Mid(Null, 1)", "NULL"},
    {"Left$('abc', 5)", "abc"},
    {"Right('abc', 2)", "bc"},
    {"UCase('élan')", "ÉLAN"},
    {"LCase('ÉLAN')", "élan"},
    {"Len('été')", "3"},
    {"Trim('  a b  ') & '|'", "a b|"},
    {"Val('12.5abc')", "12.5"},
    {"Val('abc')", "0"},
    {"InStr('Bonjour', 'JOUR')", "4"},
    {"InStr(5, 'abcabc', 'b')", "5"},
    {"InStr('abc', 'z')", "0"},
    {"Format(1234.5, '0.00')", "1234,50"},
    {"Format(#12/31/1999#, 'dd/mm/yyyy')", "31/12/1999"},
    {"Int(-2.5)", "-3"},
    {"Fix(-2.5)", "-2"},
    {"Abs(-3)", "3"},
    {"Sgn(-0.5)", "-1"},
    {"Sqr(16)", "4"},
    {"Sin(0) + Cos(0) + Tan(0)", "1"},
    {"7 / 2", "3.5"},
    {"7 \\ 2", "3"},
    {"7 Mod 3", "1"},
    {"-7 Mod 3", "-1"},
    {"7.6 Mod 3", "2"},
    {"2 ^ 10", "1024"},
    {"-2 ^ 2", "-4"},
    {"2 ^ -1", "0.5"},
    {"'6,5' * 2", "13"},
    {"'6,5' + 1", "7.5"},
    {"'a' + 'b'", "ab"},
    {"'a' + Null", "NULL"},
    {"1 + 2 & 3", "33"},
    {"1.5 & 'x'", "1,5x"},
    {"'a' & Null", "a"},
    {"Null & Null", "NULL"},
    {"IIf(1 > 2, 'a', 'b')", "b"},
    {"IIf(Null, 'a', 'b')", "b"},
    {"IsNull(Null)", "-1"},
    {"IsNull(0)", "0"},
    {"True", "-1"},
    {"(1 = 1)", "-1"},
    {"Not (1 = 2)", "-1"},
    {"(1 = 1) = True", "-1"},
    {"'a' Like 'A'", "-1"},
    {"'abc' Like 'a*'", "-1"},
    {"Null Like 'a*'", "NULL"},
    {"Year(#12/31/1999#) & '-' & Month(#12/31/1999#) & '-' & Day(#12/31/1999#)", "1999-12-31"},
    {"Hour(#1/1/2000 14:30:15#) * 10000 + Minute(#1/1/2000 14:30:15#) * 100 + Second(#1/1/2000 14:30:15#)", "143015"},
    {"Weekday(#01/07/2001#)", "1"},
    {"Year(Date()) > 2000 AND Now() >= Date()", "-1"},
};

class FunctionsValuesTest : public ::testing::TestWithParam<ValueCase> {};

// Some rows pin down precedence and rounding. In 1 + 2 & 3 the sum comes first, giving 33; -2 ^ 2
// negates the power, giving -4; 7.6 Mod 3 rounds to 8 first, giving 2 where truncation would give
// 1.
TEST_P(FunctionsValuesTest, AreTheLanguagesValues)
{
    // Expected values such as 1234,50 and the reading of '6,5' as a number depend on the decimal
    // comma, so settings left by another test must be cleared first.
    runtime::resetRegional();
    MemoryDatabase db;
    const ValueCase& c = GetParam();
    EXPECT_EQ(db.run(QStringLiteral("SELECT ") + QString::fromUtf8(c.expression)).toStdString(), c.value)
        << c.expression;
}

INSTANTIATE_TEST_SUITE_P(Functions, FunctionsValuesTest, ::testing::ValuesIn(kValues));

// Out of a function's domain the statement fails with the language's error
// number; it never yields a value.
TEST(FunctionsTest, RaiseOnInvalidArguments)
{
    MemoryDatabase db;
    // The numbers separate the causes: 5 for an argument out of range, 6 for overflow, 11 for
    // division by zero and 13 for text that is not a number.
    const std::pair<const char*, int> cases[] = {
        {"Sqr(-1)", 5}, {"1 \\ 0", 11}, {"5 Mod 0", 11}, {"Log(0)", 5}, {"Mid('abc', 0)", 5},
        {"Left('abc', -1)", 5}, {"Int('abc')", 13}, {"Abs('x' & 'y')", 13}, {"Exp(1000)", 6},
        {"2 ^ 2000", 6}, {"(-8) ^ 0.5", 5}, {"1E+20 \\ 1", 6},
    };
    for (const auto& [e, number] : cases) {
        // errorOf is used because run would record the expected failure as a test failure.
        const QString error = db.errorOf(QStringLiteral("SELECT ") + QLatin1String(e));
        int decoded = 0;
        QString text;
        // Stops the test here, since the number and text mean nothing when decoding failed.
        ASSERT_TRUE(dao::sql::functionError(error, &decoded, &text)) << e << ": " << error.toStdString();
        EXPECT_EQ(decoded, number) << e;
        EXPECT_FALSE(text.isEmpty()) << e;
    }
    int number = 0;
    QString text;
    // A message of SQLite's own carries no function error and must not be taken for one.
    EXPECT_FALSE(dao::sql::functionError(QStringLiteral("no such column: x"), &number, &text));
}

} // namespace
