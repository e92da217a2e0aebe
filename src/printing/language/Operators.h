#pragma once

#include <QString>
#include <QVariant>

// The computations of the language's operators and functions on values.
// Truth is -1, falsehood 0. Conversions raise the run-time errors of the
// runtime layer (13 for a text where a number is needed).
namespace printing::language::ops {

QVariant add(const QVariant& a, const QVariant& b);
QVariant subtract(const QVariant& a, const QVariant& b);
QVariant multiply(const QVariant& a, const QVariant& b);
// 0 for a division by zero.
QVariant divide(const QVariant& a, const QVariant& b);
QVariant power(const QVariant& a, const QVariant& b);
QVariant percent(const QVariant& a);
// `op` one of > < >= <= <> =.
QVariant compare(const QString& op, const QVariant& a, const QVariant& b);
QVariant concat(const QVariant& a, const QVariant& b);
QVariant bitOr(const QVariant& a, const QVariant& b);
QVariant bitAnd(const QVariant& a, const QVariant& b);
QVariant like(const QVariant& text, const QVariant& pattern);

// In degrees, rounded to 10 decimals.
QVariant sine(const QVariant& a);
QVariant cosine(const QVariant& a);
QVariant tangent(const QVariant& a);
QVariant root(const QVariant& a);
QVariant absolute(const QVariant& a);
QVariant value(const QVariant& a);
// Raises 4007 outside 0 to 255.
QVariant character(const QVariant& a);
QVariant length(const QVariant& a);
QVariant upper(const QVariant& a);
QVariant lower(const QVariant& a);
QVariant left(const QVariant& a, const QVariant& n);
QVariant right(const QVariant& a, const QVariant& n);
QVariant middle(const QVariant& a, const QVariant& start, const QVariant& n);
QVariant rounded(const QVariant& a, const QVariant& decimals);
// 0 when the date is no date.
QVariant dateAdd(const QVariant& interval, const QVariant& number, const QVariant& date);
// 0 unless both are dates.
QVariant dateDiff(const QVariant& interval, const QVariant& from, const QVariant& to);

QVariant truth(bool b);

} // namespace printing::language::ops
