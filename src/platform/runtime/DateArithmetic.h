#pragma once

#include <QDateTime>
#include <QString>

// The language's DateAdd and DateDiff. Intervals: "yyyy" years, "q"
// quarters, "m" months, "y", "d" and "w" days, "ww" weeks, "h" hours, "n"
// minutes, "s" seconds, in any case. Another interval raises 5.
namespace runtime {

// Adding months keeps the day, or the last day of a shorter month.
QDateTime DateAdd(const QString& interval, double number, const QDateTime& date);

// Boundaries crossed from `from` to `to` (negative when `to` is earlier):
// 31/12 to 01/01 is one year. "w" counts whole weeks of days, "ww" the
// Sundays crossed.
qint64 DateDiff(const QString& interval, const QDateTime& from, const QDateTime& to);

} // namespace runtime
