/*
 * Checks adding intervals to a moment and counting intervals between two moments, with tables of
 * cases run through DateAdd and DateDiff. The two are not inverses: adding moves by calendar units
 * and holds the day within the month, while most differences count boundaries crossed, however
 * little time has passed.
 */
#include "platform/runtime/DateArithmetic.h"
#include "platform/runtime/RuntimeError.h"

#include <gtest/gtest.h>

#include <functional>

using namespace runtime;

namespace {

// Time parts left out are zero, so at(2024, 1, 1) is midnight.
QDateTime at(int y, int m, int d, int h = 0, int n = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, n, s));
}

TEST(DateArithmeticAddTest, AddsEachKindOfInterval)
{
    struct Case {
        const char* interval;
        double number;
        QDateTime from;
        QDateTime expected;
    };
    // "y" and "w" move by days just as "d" does; only "ww" moves by weeks. Codes ignore case: "M"
    // with -13 goes from March 2024 to February 2023, where day 31 is held to 28.
    const Case cases[] = {
        {"d", 1, at(2024, 2, 28), at(2024, 2, 29)},
        {"y", -1, at(2024, 3, 1), at(2024, 2, 29)},
        {"w", 7, at(2024, 1, 1), at(2024, 1, 8)},
        {"ww", 2, at(2024, 1, 1), at(2024, 1, 15)},
        {"m", 1, at(2024, 1, 31), at(2024, 2, 29)},     // the last day of the shorter month
        {"M", -13, at(2024, 3, 31), at(2023, 2, 28)},
        {"q", 1, at(2023, 11, 30), at(2024, 2, 29)},
        {"yyyy", 1, at(2024, 2, 29), at(2025, 2, 28)},
        {"h", 25, at(2024, 1, 1, 10), at(2024, 1, 2, 11)},
        {"n", -30, at(2024, 1, 1, 0, 10), at(2023, 12, 31, 23, 40)},
        {"s", 61, at(2024, 1, 1), at(2024, 1, 1, 0, 1, 1)},
        {"d", 1.5, at(2024, 1, 1), at(2024, 1, 3)},        // counts round half to even
        {"d", 2.5, at(2024, 1, 1), at(2024, 1, 3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateAdd(QString::fromLatin1(c.interval), c.number, c.from), c.expected)
            << c.interval << " " << c.number;
}

TEST(DateArithmeticDiffTest, CountsTheBoundariesCrossed)
{
    struct Case {
        const char* interval;
        QDateTime from;
        QDateTime to;
        qint64 expected;
    };
    // One day from 31 December to 1 January counts as a whole year. "w" counts full weeks, so 13
    // days give 1, while "ww" counts the Sundays reached. A later start gives a negative count:
    // -60 is 31 days of January plus 29 of February.
    const Case cases[] = {
        {"yyyy", at(2023, 12, 31), at(2024, 1, 1), 1},
        {"m", at(2024, 1, 31), at(2024, 2, 1), 1},
        {"m", at(2024, 3, 1), at(2024, 1, 31), -2},
        {"q", at(2024, 3, 31), at(2024, 4, 1), 1},
        {"d", at(2024, 1, 1, 23), at(2024, 1, 2, 1), 1},
        {"d", at(2024, 3, 1), at(2024, 1, 1), -60},
        {"w", at(2024, 1, 1), at(2024, 1, 14), 1},
        {"ww", at(2024, 1, 6), at(2024, 1, 7), 1},        // Saturday to Sunday
        {"ww", at(2024, 1, 7), at(2024, 1, 13), 0},
        {"h", at(2024, 1, 1, 10, 59), at(2024, 1, 1, 11, 0), 1},
        {"n", at(2024, 1, 1, 10, 0, 59), at(2024, 1, 1, 10, 1, 0), 1},
        {"s", at(2024, 1, 1), at(2023, 12, 31, 23, 59, 0), -60},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateDiff(QString::fromLatin1(c.interval), c.from, c.to), c.expected) << c.interval;
}

TEST(DateArithmeticTest, AnUnknownIntervalRaisesFive)
{
    for (const auto& call : {std::function<void()>([] { DateAdd(QStringLiteral("x"), 1, at(2024, 1, 1)); }),
                             std::function<void()>([] { DateDiff(QStringLiteral(""), at(2024, 1, 1), at(2024, 1, 2)); })}) {
        try {
            call();
            // Reached only if the call returned without raising anything.
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), 5);
        }
    }
}

} // namespace
