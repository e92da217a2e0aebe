#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// The language's conversion functions, with its errors: 13 (type mismatch)
// for a value that is not what the conversion needs, 6 (overflow) for a
// number outside the target type. A null QVariant is the engine's Null.
namespace runtime {

// Locale-aware: "1 234,5" is 1234.5 under the forced settings. Booleans give
// -1 and 0, dates their day number (30/12/1899 is 0). Raises 13.
double CDbl(const QVariant& value);

// Banker's rounding to 16 and 32 bits. Raise 13, or 6 when out of range.
qint16 CInt(const QVariant& value);
qint32 CLng(const QVariant& value);

// Locale-independent reading: leading blanks skipped, stops at the first
// character that cannot continue a number, "." is the decimal point,
// "&H" hexadecimal. Never raises; no number gives 0.
double Val(const QString& text);

// Number as text with "." as decimal point and a leading blank for a
// positive number or zero ("-" for a negative one).
QString Str(double value);

// The ordinary conversion to text: numbers with the regional decimal and no
// grouping, booleans "Vrai"/"Faux", dates in the short date form, Null empty.
QString CStr(const QVariant& value);

// Largest integer not above the value (Int(-2.5) = -3).
double Int(double value);
// Towards zero (Fix(-2.5) = -2).
double Fix(double value);

// Integer division "\": both operands rounded to integers first (banker's
// rounding), the quotient truncated. Raises 11 on a zero divisor, 6 when
// the quotient is not a 64-bit integer.
qint64 IntDiv(double dividend, double divisor);

bool IsNumeric(const QVariant& value);

// Dates written day first with "/", "-" or "." as separator, an optional
// time "hh:nn[:ss]"; a two-digit year as FullYear (TwoDigitYear.h) reads it.
bool IsDate(const QVariant& value);
// Raises 13 when the value is no date.
QDateTime CDate(const QVariant& value);

// Day numbers of the date scale: 30/12/1899 is day 0.
double DateToSerial(const QDateTime& value);
QDateTime SerialToDate(double serial);

} // namespace runtime
