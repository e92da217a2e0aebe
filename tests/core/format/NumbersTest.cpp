/*
 * Checks rounding, the reading of numbers from loose input, their formatting for SQL and for
 * display, and two conversions of old binary data. Reading is forgiving and falls back to 0,
 * whereas AssembleEntierLong throws when the value does not fit. The two formatters differ on
 * purpose: one writes for a statement, the other for a reader.
 */
#include "core/format/Arrondit.h"
#include "core/format/Numbers.h"
#include "core/format/Texte.h"
#include "platform/runtime/RuntimeError.h"

#include <gtest/gtest.h>

namespace {

struct RoundingCase {
    double valeur;
    int decimales;
    double expected;
};

class NumbersArronditCaseTest : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(NumbersArronditCaseTest, Table)
{
    const RoundingCase& c = GetParam();
    // Allows a few units in the last binary place, as most decimal fractions have no exact double.
    EXPECT_DOUBLE_EQ(Arrondit(c.valeur, c.decimales), c.expected) << c.valeur << " à " << c.decimales;
}

// Halves go towards plus infinity: -2.345 scales to -234.5 and becomes -234, hence -2.34, while
// 2.5 becomes 3. Values stored just under a half, like 1.005, still round up. Multiplying 1e308 by
// 100 would pass the largest double, so such a value must come back unchanged.
INSTANTIATE_TEST_SUITE_P(Exemples, NumbersArronditCaseTest, ::testing::Values(
    RoundingCase{2.675, 2, 2.68},   // stored just below 2.675
    RoundingCase{1.005, 2, 1.01},
    RoundingCase{1.2345, 3, 1.235},
    RoundingCase{-1.234, 2, -1.23},
    RoundingCase{-0.125, 2, -0.12}, // the integer part is the floor
    RoundingCase{-1.00, 2, -1.00},
    RoundingCase{-2.345, 2, -2.34},
    RoundingCase{5, 0, 5},
    RoundingCase{2.5, 0, 3},
    RoundingCase{2.5, -1, 3},       // negative decimals: to units
    RoundingCase{1234.56789, 4, 1234.5679},
    RoundingCase{0.1234567, 6, 0.123457},
    RoundingCase{1e308, 2, 1e308},  // scaling would overflow to infinity
    RoundingCase{-1e308, 4, -1e308},
    RoundingCase{9007199254740993.0, 2, 9007199254740993.0}));

TEST(NumbersArronditSuperieurTest, RoundsUpOnlyWhenBelow)
{
    // Up means towards plus infinity, so -1.234 gives -1.23. A value already at the wanted
    // precision, like 1.23, must not climb to 1.24.
    EXPECT_DOUBLE_EQ(ArronditSuperieur(1.231, 2), 1.24);
    EXPECT_DOUBLE_EQ(ArronditSuperieur(1.23, 2), 1.23);
    EXPECT_DOUBLE_EQ(ArronditSuperieur(1.2, 0), 2);
    EXPECT_DOUBLE_EQ(ArronditSuperieur(-1.234, 2), -1.23);
    EXPECT_DOUBLE_EQ(ArronditSuperieur(1e308, 2), 1e308);
}

TEST(NumbersConvertitNombreTest, NeverRaises)
{
    // Comma and point both mark decimals, grouping spaces are skipped and reading stops at the
    // first character that does not fit, so "12abc" is 12. True counts as -1, as in Visual Basic.
    EXPECT_DOUBLE_EQ(ConvertitNombre(QStringLiteral("12,5")), 12.5);
    EXPECT_DOUBLE_EQ(ConvertitNombre(QStringLiteral("1 234,5")), 1234.5);
    EXPECT_DOUBLE_EQ(ConvertitNombre(QStringLiteral("12abc")), 12);
    EXPECT_DOUBLE_EQ(ConvertitNombre(QStringLiteral("12.5")), 12.5);
    EXPECT_DOUBLE_EQ(ConvertitNombre(QStringLiteral("abc")), 0);
    EXPECT_DOUBLE_EQ(ConvertitNombre(QVariant()), 0);
    EXPECT_DOUBLE_EQ(ConvertitNombre(true), -1);
    EXPECT_DOUBLE_EQ(ConvertitNombre(7), 7);
}

TEST(NumbersFormateNombreSqlTest, PointAndNoGrouping)
{
    EXPECT_EQ(FormateNombreSql(1234.5), "1234.5");
    EXPECT_EQ(FormateNombreSql(QStringLiteral("1 234,5")), "1234.5");
    EXPECT_EQ(FormateNombreSql(-3), "-3");
    // A null value gives "0" and not an empty text, which would leave a gap in the statement.
    EXPECT_EQ(FormateNombreSql(QVariant()), "0");
}

TEST(NumbersFormateNombreTest, ForcedSettingsAndBlankZero)
{
    // Shown with a space between thousands and a decimal comma. Zero is left blank whatever the
    // number of decimals, and text that is not a number comes back as it was.
    EXPECT_EQ(FormateNombre(1234.5, 2), "1 234,50");
    EXPECT_EQ(FormateNombre(0, 2), "");
    EXPECT_EQ(FormateNombre(0, 0), "");
    EXPECT_EQ(FormateNombre(1234567.4, 0), "1 234 567");
    EXPECT_EQ(FormateNombre(-0.5, 1), "-0,5");
    EXPECT_EQ(FormateNombre(QStringLiteral("abc"), 2), "abc");
}

TEST(NumbersAssembleEntierLongTest, LittleEndian)
{
    // The first byte is the lowest: 0x01 + 0x02 * 256 and so on gives 0x04030201.
    EXPECT_EQ(AssembleEntierLong({0x01, 0x02, 0x03, 0x04}), 0x04030201);
    EXPECT_EQ(AssembleEntierLong({0xFF, 0xFF, 0xFF, 0x7F}), 2147483647);
    // A top byte of 0x80 makes 2147483648, one past the largest signed 32-bit value; it raises an
    // error where a plain shift could turn negative.
    EXPECT_THROW(AssembleEntierLong({0, 0, 0, 0x80}), runtime::RuntimeError);
}

TEST(NumbersConvertitOemTest, DosAccents)
{
    // "été" written by a DOS program (0x82 't' 0x82) as the ANSI page shows it.
    QString texte = QString::fromUtf8("\u201At\u201A");
    // Works in place; the "t" has the same code in both pages and stays.
    ConvertitOem(texte);
    EXPECT_EQ(texte, QString::fromUtf8("été"));
}

} // namespace
