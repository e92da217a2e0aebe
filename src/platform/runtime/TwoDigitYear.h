#pragma once

#include <QDate>

namespace runtime {

// A year written with two digits is the nearest one from 2000 to this year
// + 20, else one of the 1900s (in 2026: 00-46 are 2000-2046, 47-99 are
// 1947-1999); a year written with more digits is kept. Every reader of
// two-digit years goes through it.
int FullYear(int year, int digits, int thisYear);
int FullYear(int year, int digits);
// A date read with a "yy" pattern (the 1900s), moved to the year FullYear
// gives; an invalid date stays invalid.
QDate WithFullYear(const QDate& read);

} // namespace runtime
