/*
 * Chooses a century by comparing the two digits with a limit taken from the current year.
 */
#include "platform/runtime/TwoDigitYear.h"

namespace runtime {

int FullYear(int year, int digits, int thisYear)
{
    if (digits > 2)
        return year;
    return year <= thisYear + 20 - 2000 ? 2000 + year : 1900 + year;
}

int FullYear(int year, int digits)
{
    return FullYear(year, digits, QDate::currentDate().year());
}

QDate WithFullYear(const QDate& read)
{
    if (!read.isValid())
        return read;
    // With 2026 as this year, 1946 gives 46, then 2046.
    return QDate(FullYear(read.year() % 100, 2), read.month(), read.day());
}

} // namespace runtime
