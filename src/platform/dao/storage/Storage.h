#pragma once

#include <QDateTime>
#include <QTimeZone>
#include <cmath>

// How engine values sit in SQLite columns, shared by the database layer and
// the SQL translator so that literals written in SQL compare with stored values:
// - booleans: INTEGER -1 (True) and 0 (False);
// - byte, integer, long, counter: INTEGER;
// - single, double: REAL; currency: REAL rounded to 4 decimals;
// - dates: REAL day number, 30/12/1899 00:00 is 0.0, the time as the fraction
//   (the engine's own scale, so date arithmetic in SQL works as written);
// - text and memo: TEXT (UTF-8) with the collation of Collation.h;
// - long binary: BLOB.
namespace dao::storage {

inline constexpr qint64 kTrue = -1;
inline constexpr qint64 kFalse = 0;

inline double roundCurrency(double value)
{
    return std::round(value * 10000.0) / 10000.0;
}

// Day number of a local date and time (no time zone shift: the engine has none).
double dateToSerial(const QDateTime& value);
QDateTime serialToDate(double serial);

} // namespace dao::storage
