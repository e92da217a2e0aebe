/*
 * Pins down the conversions between texts, numbers and dates, with the error number each refusal
 * raises. The expected texts follow French settings: decimal comma, blank between thousands, day
 * before month. Val and Str stand apart, since they use the point whatever the settings. Refusals
 * are checked through errorNumberOf, which turns a thrown RuntimeError into a number that can be
 * compared.
 */
#include "platform/runtime/Conversions.h"
#include "platform/runtime/TwoDigitYear.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Strings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <utility>

using namespace runtime;

namespace {

// Returns 0 when nothing is thrown, so a missing error shows as a mismatch. Exceptions of other
// types pass through and fail the test.
int errorNumberOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}

TEST(ConversionsCDblTest, ReadsFrenchNumbers)
{
    EXPECT_DOUBLE_EQ(CDbl(QStringLiteral("12,5")), 12.5);
    EXPECT_DOUBLE_EQ(CDbl(QStringLiteral(" 1 234,5 ")), 1234.5);
    // The no-break space is accepted between thousands just like the plain blank above.
    EXPECT_DOUBLE_EQ(CDbl(QString::fromUtf8("1\u00a0234,5")), 1234.5);
    EXPECT_DOUBLE_EQ(CDbl(QStringLiteral("-3")), -3);
    EXPECT_DOUBLE_EQ(CDbl(QStringLiteral("1,5E3")), 1500);
    EXPECT_DOUBLE_EQ(CDbl(QStringLiteral("1,5E+3")), 1500);
    EXPECT_DOUBLE_EQ(CDbl(QStringLiteral("-2,5e-2")), -0.025);
    EXPECT_DOUBLE_EQ(CDbl(QStringLiteral("+7")), 7);
    EXPECT_DOUBLE_EQ(CDbl(QStringLiteral(",5")), 0.5);
    EXPECT_DOUBLE_EQ(CDbl(QStringLiteral("5,")), 5);
    EXPECT_DOUBLE_EQ(CDbl(QStringLiteral("-1 234 567,891")), -1234567.891);
    EXPECT_DOUBLE_EQ(CDbl(true), -1);
    // Days count from 30 December 1899, which makes 29 February 2000 day 36585.
    EXPECT_DOUBLE_EQ(CDbl(QDate(2000, 2, 29)), 36585);
}

TEST(ConversionsCDblTest, RaisesTypeMismatchOnNonNumbers)
{
    // "12.5" fails because the decimal sign is the comma, the Arabic digits because only 0 to 9
    // count, and "1e999" because it exceeds the range of a double.
    for (const char* text : {"", "abc", "12abc", "12.5", "1,2,3", "E5", "1E", "--5", "+-5", "\u0661\u0662", "1e999"})
        EXPECT_EQ(errorNumberOf([&] { CDbl(QString::fromUtf8(text)); }), 13) << text;
    // A null value has its own error, 94, apart from the mismatch 13 of an unreadable text.
    EXPECT_EQ(errorNumberOf([] { CDbl(QVariant()); }), 94);
}

TEST(ConversionsValTest, StopsAtFirstNonNumber)
{
    EXPECT_DOUBLE_EQ(Val("12abc"), 12);
    // Whole numbers, read apart from the rest: signs, zeros ahead, and 15
    // digits and more, all exactly.
    EXPECT_DOUBLE_EQ(Val("000010123"), 10123);
    EXPECT_DOUBLE_EQ(Val("+5"), 5);
    EXPECT_DOUBLE_EQ(Val("-42"), -42);
    // -0.0 equals 0.0 in a comparison, so only the sign bit can show that the minus was kept.
    EXPECT_TRUE(std::signbit(Val("-0")));
    // EXPECT_EQ asks for the exact double, where EXPECT_DOUBLE_EQ would let the last bits differ.
    EXPECT_EQ(Val("999999999999999"), 999999999999999.0);
    EXPECT_EQ(Val("12345678901234567"), 12345678901234567.0);
    EXPECT_DOUBLE_EQ(Val("-"), 0);
    EXPECT_DOUBLE_EQ(Val("+"), 0);
    EXPECT_DOUBLE_EQ(Val("٣"), 0);
    EXPECT_DOUBLE_EQ(Val("  12.5"), 12.5);
    // The comma ends the number here, whereas CDbl reads the same text as 12.5.
    EXPECT_DOUBLE_EQ(Val("12,5"), 12);
    // Blanks between digits are skipped, not taken as the end.
    EXPECT_DOUBLE_EQ(Val("1 2 3"), 123);
    EXPECT_DOUBLE_EQ(Val("-.5x"), -0.5);
    EXPECT_DOUBLE_EQ(Val("1e3"), 1000);
    EXPECT_DOUBLE_EQ(Val("&HFF"), 255);
    EXPECT_DOUBLE_EQ(Val("abc"), 0);
    EXPECT_DOUBLE_EQ(Val(""), 0);
}

TEST(ConversionsStrTest, LeadingBlankForPositives)
{
    // A blank takes the place of the minus sign. Fractions use the point and drop the zero before
    // it: 0.5 gives " .5".
    EXPECT_EQ(Str(3), " 3");
    EXPECT_EQ(Str(-3), "-3");
    EXPECT_EQ(Str(0), " 0");
    EXPECT_EQ(Str(2.5), " 2.5");
    EXPECT_EQ(Str(0.5), " .5");
    EXPECT_EQ(Str(1e20), " 1E+20");
}

TEST(ConversionsCStrTest, UsesRegionalDecimal)
{
    EXPECT_EQ(CStr(2), "2");
    EXPECT_EQ(CStr(2.5), "2,5");
    // Whole numbers: plain digits up to 15 of them, the exponent form beyond.
    EXPECT_EQ(CStr(-7.0), "-7");
    EXPECT_EQ(CStr(999999999999999.0), "999999999999999");
    EXPECT_EQ(CStr(1e15), "1E+15");
    // Nineteen digits are rounded to 15 significant ones: 1,23456789012345|6789 ends in 46.
    EXPECT_EQ(CStr(qint64(1234567890123456789)), "1,23456789012346E+18");
    EXPECT_EQ(CStr(-0.0), "0");
    EXPECT_EQ(CStr(true), "Vrai");
    EXPECT_EQ(CStr(QVariant()), "");
    EXPECT_EQ(CStr(QDateTime(QDate(2026, 3, 5), QTime(8, 30))), "05/03/2026 08:30:00");
}

TEST(ConversionsIntegersTest, FloorTruncationAndDivision)
{
    // Int goes down to -3 and Fix cuts towards zero to -2; they differ only below zero.
    EXPECT_EQ(Int(-2.5), -3);
    EXPECT_EQ(Int(2.5), 2);
    EXPECT_EQ(Fix(-2.5), -2);
    EXPECT_EQ(IntDiv(7, 2), 3);
    EXPECT_EQ(IntDiv(-7, 2), -3);
    EXPECT_EQ(IntDiv(7.6, 2), 4); // operands rounded first
    // 0.4 rounds to 0, hence the division by zero error.
    EXPECT_EQ(errorNumberOf([] { IntDiv(1, 0.4); }), 11);
    // -2^63 is the lowest 64-bit value and a double holds it exactly, so it must pass.
    EXPECT_EQ(IntDiv(-9223372036854775808.0, 1), std::numeric_limits<qint64>::min());
    // Quotients outside the 64-bit range overflow.
    const std::pair<double, double> outside[] = {{1e20, 1}, {9223372036854775808.0, 1}, {-1e19, 1},
                                                 {-9223372036854775808.0, -1},
                                                 {std::numeric_limits<double>::infinity(), 1},
                                                 {std::numeric_limits<double>::quiet_NaN(), 1}};
    // -2^63 divided by -1 is the subtle case: both operands fit, but 2^63 is one more than the
    // highest value.
    for (const auto& c : outside)
        EXPECT_EQ(errorNumberOf([&] { IntDiv(c.first, c.second); }), 6) << c.first << " \\ " << c.second;
}

TEST(ConversionsCIntCLngTest, BankersRoundingAndOverflow)
{
    // Halves go to the even neighbour: 2.5 to 2, 3.5 to 4, -2.5 to -2.
    EXPECT_EQ(CInt(2.5), 2);
    EXPECT_EQ(CInt(3.5), 4);
    EXPECT_EQ(CInt(-2.5), -2);
    EXPECT_EQ(CInt(QStringLiteral("12,5")), 12);
    EXPECT_EQ(CLng(2147483647.0), 2147483647);
    // Rounds to 32768, one past the 16-bit limit.
    EXPECT_EQ(errorNumberOf([] { CInt(32767.5); }), 6);
    EXPECT_EQ(errorNumberOf([] { CInt(-32769); }), 6);
    EXPECT_EQ(errorNumberOf([] { CLng(3e9); }), 6);
    EXPECT_EQ(errorNumberOf([] { CInt(QStringLiteral("x")); }), 13);
}

TEST(ConversionsIsNumericTest, Cases)
{
    EXPECT_TRUE(IsNumeric(QStringLiteral("1 234,5")));
    EXPECT_TRUE(IsNumeric(5));
    EXPECT_TRUE(IsNumeric(true));
    EXPECT_FALSE(IsNumeric(QStringLiteral("")));
    EXPECT_FALSE(IsNumeric(QStringLiteral("12a")));
    EXPECT_FALSE(IsNumeric(QVariant()));
    // A date is not numeric, although CDbl accepts one.
    EXPECT_FALSE(IsNumeric(QDate(2026, 1, 1)));
}

TEST(ConversionsDatesTest, TwoDigitYearsAreTheNearestUpToTwentyYearsAhead)
{
    // The current year is passed in, so the results don't depend on the day of the run. In 2026
    // the limit is 2026 + 20 = 2046: 46 gives 2046, and 47 falls back to 1947. A year typed with
    // four digits is kept.
    struct Case {
        int year, digits, thisYear, expected;
    } cases[] = {
        {0, 2, 2026, 2000},  {30, 2, 2026, 2030}, {46, 2, 2026, 2046}, {47, 2, 2026, 1947},
        {99, 2, 2026, 1999}, {47, 2, 2027, 2047}, {99, 2, 2080, 2099}, {5, 1, 2026, 2005},
        {1925, 4, 2026, 1925}, {2045, 4, 2026, 2045},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FullYear(c.year, c.digits, c.thisYear), c.expected) << c.year << " in " << c.thisYear;
    // Read as the 1900s by a "yy" pattern, moved to its year.
    EXPECT_EQ(WithFullYear(QDate(1930, 3, 15)), QDate(2030, 3, 15));
    // 2085 would be too far ahead, so 1985 stays.
    EXPECT_EQ(WithFullYear(QDate(1985, 3, 15)), QDate(1985, 3, 15));
    EXPECT_FALSE(WithFullYear(QDate()).isValid());
}

TEST(ConversionsDatesTest, FrenchDatesAndYearWindow)
{
    EXPECT_EQ(CDate(QStringLiteral("15/03/25")).date(), QDate(2025, 3, 15));
    EXPECT_EQ(CDate(QStringLiteral("15/03/30")).date(), QDate(2030, 3, 15));
    EXPECT_EQ(CDate(QStringLiteral("15/03/95")).date(), QDate(1995, 3, 15));
    EXPECT_EQ(CDate(QStringLiteral("15/03/1925")).date(), QDate(1925, 3, 15)); // four digits kept
    EXPECT_EQ(CDate(QStringLiteral("1-2-2026")).date(), QDate(2026, 2, 1));
    EXPECT_EQ(CDate(QStringLiteral("05/03/2026 14:30")), QDateTime(QDate(2026, 3, 5), QTime(14, 30)));
    EXPECT_EQ(CDate(QStringLiteral("14:30")).time(), QTime(14, 30));
    // 00 stands for 2000, a leap year; 2001 in the next line has no 29 February.
    EXPECT_TRUE(IsDate(QStringLiteral("29/02/00")));
    EXPECT_FALSE(IsDate(QStringLiteral("29/02/01")));
    EXPECT_FALSE(IsDate(QStringLiteral("13/13/2026")));
    EXPECT_FALSE(IsDate(QStringLiteral("abc")));
    EXPECT_FALSE(IsDate(QStringLiteral("12")));
    EXPECT_FALSE(IsDate(QVariant()));
    EXPECT_EQ(errorNumberOf([] { CDate(QStringLiteral("32/01/2026")); }), 13);
}

TEST(ConversionsDatesTest, SerialNumbersRoundTrip)
{
    EXPECT_EQ(SerialToDate(36585).date(), QDate(2000, 2, 29));
    // The whole part counts days and the fraction is the time: half of day zero is noon.
    EXPECT_EQ(SerialToDate(0.5), QDateTime(QDate(1899, 12, 30), QTime(12, 0)));
    // A moment before day zero, with a time: its serial is negative and has a fraction, where a
    // sign slip would move the hour.
    const QDateTime t(QDate(1850, 6, 1), QTime(6, 0));
    EXPECT_EQ(SerialToDate(DateToSerial(t)), t);
    EXPECT_EQ(CDate(36585.25), QDateTime(QDate(2000, 2, 29), QTime(6, 0)));
}

TEST(ConversionsStringsTest, OneBasedHelpers)
{
    EXPECT_EQ(Mid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Mid("abcdef", 5), "ef");
    // A start past the end gives an empty text, and a length past the end, as in Left below, stops
    // at the end.
    EXPECT_EQ(Mid("abc", 10, 2), "");
    EXPECT_EQ(Left("abc", 5), "abc");
    EXPECT_EQ(Right("abc", 2), "bc");
    // The tab stops the trimming, so the blank before it stays too.
    EXPECT_EQ(Trim("  a b \t"), "a b \t"); // blanks only
    // The search starts at position 4, but the result still counts from the beginning of the text;
    // 0 means not found.
    EXPECT_EQ(InStr("abcabc", "c", 4), 6);
    EXPECT_EQ(InStr("abc", "x"), 0);
}

} // namespace
