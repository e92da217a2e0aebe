#include "platform/dao/storage/Storage.h"

#include <gtest/gtest.h>

using dao::storage::dateToSerial;
using dao::storage::serialToDate;

namespace {

QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

} // namespace

// Day numbers read back as the same local date and time, however often and in
// whatever order they are asked for.
TEST(DateNumbersTest, DayNumbersGiveTheirDateEachTimeTheyAreRead)
{
    const std::pair<double, QDateTime> cases[] = {
        {0.0, at(1899, 12, 30)},
        {-0.0, at(1899, 12, 30)},
        {1.5, at(1899, 12, 31, 12)},
        {-1.25, at(1899, 12, 29, 6)},   // before day 0, the time still counts forward
        {37000.0, at(2001, 4, 19)},
        {37000.75, at(2001, 4, 19, 18)},
        {37000.9999999999, at(2001, 4, 20)},  // rounds to the next day
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < int(std::size(cases)); ++i) {
            const auto& [serial, expected] = cases[pass == 0 ? i : std::size(cases) - 1 - i];
            EXPECT_EQ(serialToDate(serial), expected) << serial;
        }
    }
    // Many days in turn, twice: each gets its own date.
    for (int pass = 0; pass < 2; ++pass)
        for (int day = 36000; day < 37000; ++day)
            ASSERT_EQ(serialToDate(day + 0.5), at(1899, 12, 30, 12).addDays(day)) << day;
    for (const auto& [serial, expected] : cases)
        EXPECT_DOUBLE_EQ(dateToSerial(expected), serial == 37000.9999999999 ? 37001.0 : serial);
}
