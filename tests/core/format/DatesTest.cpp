/*
 * Checks how typed dates, real dates and day numbers become a date, and how a date is shown in
 * short form. ValideDate answers with a variant that is null when the input is refused, so the
 * table uses an invalid QDate to mean refusal.
 */
#include "core/format/Dates.h"

#include <gtest/gtest.h>

namespace {

struct DateCase {
    const char* saisie;
    QDate expected;
};

class DatesValideDateCaseTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(DatesValideDateCaseTest, Table)
{
    const QVariant v = ValideDate(QString::fromUtf8(GetParam().saisie));
    // A refusal is tested as a null variant.
    if (!GetParam().expected.isValid())
        EXPECT_TRUE(v.isNull()) << GetParam().saisie;
    else
        EXPECT_EQ(v.toDate(), GetParam().expected) << GetParam().saisie;
}

// Two-digit years from 00 to 45 fall in the 2000s and 80 in the 1900s. A day that does not exist,
// such as 31 April, is refused, not moved to 1 May.
INSTANTIATE_TEST_SUITE_P(Exemples, DatesValideDateCaseTest, ::testing::Values(
    DateCase{"15/03/25", QDate(2025, 3, 15)},
    DateCase{"15/03/29", QDate(2029, 3, 15)},
    DateCase{"15/03/30", QDate(2030, 3, 15)},  // a planned end of works, not 1930
    DateCase{"15/03/45", QDate(2045, 3, 15)},
    DateCase{"15/03/80", QDate(1980, 3, 15)},
    DateCase{"15/03/00", QDate(2000, 3, 15)},
    DateCase{"29/02/00", QDate(2000, 2, 29)},
    DateCase{"15/03/1985", QDate(1985, 3, 15)},
    DateCase{"15/03/1925", QDate(1925, 3, 15)}, // four digits: kept as typed
    DateCase{"15/03/2045", QDate(2045, 3, 15)},
    DateCase{"31/04/2026", QDate()},
    DateCase{"", QDate()},
    DateCase{"demain", QDate()}));

TEST(DatesValideDateTest, DatesAndDayNumbers)
{
    // A real date keeps its century; passing through a two-digit text would have turned 1925 into
    // 2025.
    EXPECT_EQ(ValideDate(QDate(1925, 3, 15)).toDate(), QDate(1925, 3, 15));
    // Day numbers count from 30 December 1899, so 36526 is 1 January 2000 and 59 days later is 29
    // February.
    EXPECT_EQ(ValideDate(36585).toDate(), QDate(2000, 2, 29)); // its dd/mm/yy text is 29/02/00
    EXPECT_TRUE(ValideDate(36586).isNull());
    EXPECT_TRUE(ValideDate(QVariant()).isNull());
}

TEST(DatesFormateDateCourteTest, Cases)
{
    // Day and month are padded to two digits; a null value gives an empty text.
    EXPECT_EQ(FormateDateCourte(QDate(2026, 3, 5)), "05/03/26");
    EXPECT_EQ(FormateDateCourte(QVariant()), "");
}

} // namespace
