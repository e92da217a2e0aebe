/*
 * Checks how numbers, dates, texts and null are shown under a picture, a pattern whose sections
 * are parted by semicolons. Tables of cases fix the expected texts. Other tests compare two routes
 * to the same result: a picture kept and reused against Format, and the shortcuts for digits and
 * number pictures against the general path. The separators come from regional settings shared by
 * the whole process, so a test that changes them must reset them before it ends.
 */
#include "platform/runtime/Format.h"
#include "platform/runtime/NumberPicture.h"
#include "platform/runtime/NumberText.h"
#include "platform/runtime/Regional.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <limits>

using runtime::Format;

namespace {

struct NumberCase {
    double value;
    const char* picture;
    const char* expected;
};

class FormatNumberFormatTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(FormatNumberFormatTest, MatchesPicture)
{
    const NumberCase& c = GetParam();
    EXPECT_EQ(Format(c.value, QString::fromUtf8(c.picture)), QString::fromUtf8(c.expected))
        << c.value << " with " << c.picture;
}

INSTANTIATE_TEST_SUITE_P(Pictures, FormatNumberFormatTest, ::testing::Values(
    NumberCase{1234.5, "#,0.00;;#", "1 234,50"},
    NumberCase{0, "#,0.00;;#", ""},
    NumberCase{0.001, "#,0.00;;#", ""},          // shows as zero: zero section
    NumberCase{-1234.5, "#,0.00;;#", "-1 234,50"},
    NumberCase{-0.001, "0.00", "0,00"},          // no "-0,00"
    NumberCase{1234567.891, "#,0.0000;;#", "1 234 567,8910"},
    NumberCase{2.675, "0.00", "2,68"},           // rounded as written
    NumberCase{1.005, "0.00", "1,01"},
    NumberCase{0.5, "0.00", "0,50"},
    NumberCase{0.5, "#.00", ",50"},
    NumberCase{42, "#####0", "42"},
    NumberCase{0, "#####0", "0"},
    NumberCase{1234567, "#####0", "1234567"},
    NumberCase{1234567, "#,0", "1 234 567"},
    NumberCase{999.5, "#,##0", "1 000"},
    NumberCase{7, "000000", "000007"},
    NumberCase{5, "00", "05"},
    NumberCase{0, "#;;", ""},
    NumberCase{12, "#;;", "12"},
    NumberCase{-5, "0;(0)", "(5)"},
    NumberCase{3, "0\" pièces\"", "3 pièces"},
    NumberCase{0.256, "0%", "26%"},
    NumberCase{19.6, "0.00 \\%", "19,60 %"},
    NumberCase{1.5, "0.##", "1,5"},
    NumberCase{1234.5, "#######0.00;;#", "1234,50"},
    NumberCase{9.9995, "#,0.000", "10,000"},     // the carry runs through the point
    NumberCase{1e-7, "#,0.000", "0,000"},
    NumberCase{1e20, "#,0", "100 000 000 000 000 000 000"}));

// One picture read once and applied to values in turn must not carry
// anything from one value to the next.
TEST(FormatPictureTest, ShowsEachValueAsFormatDoes)
{
    const runtime::FormatPicture amounts(QStringLiteral("#,##0.00;-#,##0.00;0.00;nul"));
    // Numbers, null, texts and a date alternate, so anything left over from one value would spoil
    // the next.
    const QVariant values[] = {1234.5, -0.004, 0.0, QVariant(), 999999.995, -42, QStringLiteral("12,5"),
                               QStringLiteral("abc"), qint64(123456789012), QDate(2026, 3, 5)};
    for (const QVariant& v : values)
        EXPECT_EQ(amounts.apply(v), Format(v, QStringLiteral("#,##0.00;-#,##0.00;0.00;nul"))) << v.toString().toStdString();
    // The carry adds a digit and a separator: 999 999,995 rounds up to seven digits before the
    // comma.
    EXPECT_EQ(amounts.apply(999999.995), "1 000 000,00");
    EXPECT_EQ(amounts.apply(QVariant()), "nul");

    const runtime::FormatPicture days(QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(days.apply(QDate(2026, 3, 5)), "05/03/2026");
    EXPECT_EQ(days.apply(QDate(1999, 12, 31)), "31/12/1999");
}

// Values that need no rounding take a shortcut to their digits; it must give
// what the general path gives, at the edges of the shortcut too.
TEST(FormatRoundedDigitsTest, ShortcutAgreesWithTheGeneralPath)
{
    // Compares the digits before and after the point separately, for one value and one number of
    // decimals.
    auto expectSame = [](double value, int decimals) {
        const runtime::DecimalDigits fast = runtime::roundedDigits(value, decimals);
        const runtime::DecimalDigits general = runtime::roundedDigitsGeneral(value, decimals);
        EXPECT_EQ(fast.integer, general.integer) << value << " to " << decimals;
        EXPECT_EQ(fast.fraction, general.fraction) << value << " to " << decimals;
    };
    // Includes both zeros, halves that doubles hold exactly or only nearly, values around 15
    // digits and 2^53, where doubles stop holding every whole number, and the smallest and very
    // large magnitudes.
    const double values[] = {0.0, -0.0, 0.5, 0.05, 0.1, 0.07, 1.005, 2.675, 9.995, 10.25, 1234.5, -1234.5,
                             999999.995, 999999999999.99, 9999999999999.9, 99999999999999.0, 999999999999999.0,
                             1e15, 1e15 + 2, 123456789012345.6, 1e-7, 5e-324, 1e300, 4503599627370496.5,
                             9007199254740993.0, 0.125, 0.375, 1.0 / 3.0, 2.0 / 3.0, 0.015, 0.045, 100.0};
    // The decimals run from below zero to more than the 15 digits a double surely holds.
    for (const double v : values)
        for (int decimals = -1; decimals <= 16; ++decimals)
            expectSame(v, decimals);
    // Every cent, quarter and tenth of a range, and a spread of magnitudes.
    for (int k = -2000; k <= 2000; ++k) {
        // Products miss the short decimal by a hair at times: 3 * 0.1 is 0.30000000000000004.
        // Typed constants alone would not test that.
        expectSame(k * 0.01, 2);
        expectSame(k * 0.25, 2);
        expectSame(k * 0.1, 1);
        expectSame(k * 10.25 + 7, 2);
        expectSame(k * 0.001, 2);
    }
    // Some forty steps through 23 powers of ten.
    for (double v = 1e-6; v < 1e17; v *= 3.7) {
        expectSame(v, 0);
        expectSame(v, 2);
        expectSame(v, 4);
    }
}

// Pictures of placeholders alone write whole values straight from their
// digits; every picture, value and regional setting must show as the
// general path shows it.
TEST(FormatNumberPictureTest, ShortcutAgreesWithTheGeneralPath)
{
    const char* pictures[] = {"#,##0.00", "#,##0", "0.00", "#", "0", "000000", "#,##0.", "#0.0000", "##,##0.000",
                              "#,0.00;;#", "0.00;(0.00)", "#,##0.00;-#,##0.00;0.00;nul", "#,##0.0#", "0%",
                              "#,##0.00 \\€", "\\+0.00", ".00", "#.00", "0,000.00", "#,##0.000000000000000"};
    const double values[] = {0.0, -0.0, 0.5, -0.5, 0.05, 1, -1, 10.25, 1234.5, -1234.5, 999.995, 1000, 123456789.125,
                             -987654.3, 1e14, 99999999999999.9, 999999999999.99, 0.07, 1e-3, 1.005, 1e15, 1e300,
                             std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
    // Each pair holds the decimal sign, then the thousands separator; one pair has no separator,
    // and the last uses the no-break space.
    const QPair<QString, QString> settings[] = {{QStringLiteral(","), QStringLiteral(" ")},
                                                {QStringLiteral("."), QStringLiteral(",")},
                                                {QStringLiteral(","), QString()},
                                                {QStringLiteral(","), QString(QChar(0x00A0))}};
    for (const auto& [decimal, thousands] : settings) {
        // Set before the pictures below are built, so both work under the same settings whether
        // they read them when built or when formatting.
        runtime::regional().decimal = decimal;
        runtime::regional().thousands = thousands;
        for (const char* picture : pictures) {
            const QStringList sections = QString::fromUtf8(picture).split(QLatin1Char(';'));
            const runtime::NumberPicture fast(sections);
            // The second argument, false, turns the shortcut off.
            const runtime::NumberPicture general(sections, false);
            for (const double v : values)
                EXPECT_EQ(fast.format(v), general.format(v)) << v << " with " << picture;
            // Steps of 10.26 on both sides of zero, so cents, signs and changes in the number of
            // digits all occur.
            for (int k = -3000; k <= 3000; ++k) {
                const double v = k * 10.25 + 0.01 * k;
                EXPECT_EQ(fast.format(v), general.format(v)) << v << " with " << picture;
            }
        }
    }
    // Otherwise later tests would run with the no-break space of the last pair.
    runtime::resetRegional();
}

struct DateCase {
    const char* picture;
    const char* expected;
};

class FormatDateFormatTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(FormatDateFormatTest, MatchesPicture)
{
    // Day, month, hour, minute and second are all different single digits, so a swapped part or a
    // lost leading zero shows.
    const QDateTime when(QDate(2026, 3, 5), QTime(9, 7, 4));
    EXPECT_EQ(Format(when, QString::fromUtf8(GetParam().picture)), QString::fromUtf8(GetParam().expected));
}

// "mm" is the month unless it follows the hours: "mm/yy" gives 03/26, "hh:mm" gives 09:07. "nn" is
// always the minutes. Dates use the first section, so the null section after ";;;" leaves no
// trace.
INSTANTIATE_TEST_SUITE_P(Pictures, FormatDateFormatTest, ::testing::Values(
    DateCase{"dd/mm/yy", "05/03/26"},
    DateCase{"dd/mm/yyyy", "05/03/2026"},
    DateCase{"mm/yy", "03/26"},
    DateCase{"DDMMYY:HHNN", "050326:0907"},
    DateCase{"hh:nn", "09:07"},
    DateCase{"hh:mm", "09:07"},          // m after h is minutes
    DateCase{"mm/dd/yyyy", "03/05/2026"},
    DateCase{"dd/MM/yy;;; --", "05/03/26"},
    DateCase{"d/m/yyyy", "5/3/2026"},
    DateCase{"dddd d mmmm", "jeudi 5 mars"},
    DateCase{"dd", "05"}));

TEST(FormatTest, NullTakesFourthSectionOrNothing)
{
    // The blank in the fourth section is part of the text shown. The picture below has only three
    // sections, so null shows nothing.
    EXPECT_EQ(Format(QVariant(), "dd/MM/yy;;; --"), " --");
    EXPECT_EQ(Format(QVariant(), "#,0.00;;#"), "");
}

TEST(FormatTest, TextsAreReadAsNumbersOrDates)
{
    // The picture decides how a text is read: as a number here, as a date in the next line. A text
    // that is neither comes back unchanged.
    EXPECT_EQ(Format(QStringLiteral("1234,5"), "#,0.00"), "1 234,50");
    EXPECT_EQ(Format(QStringLiteral("15/03/25"), "dd/mm/yyyy"), "15/03/2025");
    EXPECT_EQ(Format(QStringLiteral("abc"), "0.00"), "abc");
    EXPECT_EQ(Format(QStringLiteral("01/03/26"), "dd/mm/yy"), "01/03/26");
}

TEST(FormatTest, NoPictureGivesGeneralForm)
{
    // Without a picture, numbers still take the regional comma, and a date without a time shows no
    // hours.
    EXPECT_EQ(Format(2.5), "2,5");
    EXPECT_EQ(Format(QDate(2026, 3, 5)), "05/03/2026");
}

TEST(FormatTest, FollowsTheRegionalSettingsObject)
{
    runtime::regional().decimal = QStringLiteral(".");
    runtime::regional().thousands = QStringLiteral(",");
    EXPECT_EQ(Format(1234.5, "#,0.00"), "1,234.50");
    runtime::resetRegional();
    // The reset works at once: the same call no longer uses the separators set above.
    EXPECT_EQ(Format(1234.5, "#,0.00"), "1 234,50");
}

} // namespace
