/*
 * Moves a date by a count of calendar or clock units, and counts the unit boundaries between two
 * dates. Both functions trim and lower-case the interval code, then walk a chain of comparisons
 * that ends in badInterval for an unknown code. Day, week and clock differences rest on numbers
 * counted from a fixed origin, with floorDiv keeping dates before that origin in step with later
 * ones.
 */
#include "platform/runtime/DateArithmetic.h"

#include "platform/runtime/RuntimeError.h"

#include <cmath>

namespace runtime {

namespace {

[[noreturn]] void badInterval()
{
    throw RuntimeError(5, QStringLiteral("Argument ou appel de procédure incorrect"));
}

qint64 wholeNumber(double number)
{
    // Half-way counts go to the even neighbour, as every conversion does.
    return static_cast<qint64>(std::nearbyint(number));
}

// Rounds down for a positive b, where "/" alone would round towards zero: floorDiv(-1, 7) is -1,
// not 0. Otherwise the units just before and just after the origin would merge into one.
qint64 floorDiv(qint64 a, qint64 b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

qint64 secondsOf(const QDateTime& d)
{
    return QDate(1899, 12, 30).daysTo(d.date()) * 86400 + d.time().msecsSinceStartOfDay() / 1000;
}

} // namespace

QDateTime DateAdd(const QString& interval, double number, const QDateTime& date)
{
    const QString i = interval.trimmed().toLower();
    const qint64 n = wholeNumber(number);
    QDateTime out;
    if (i == QLatin1String("yyyy"))
        out = QDateTime(date.date().addYears(int(n)), date.time());
    else if (i == QLatin1String("q"))
        out = QDateTime(date.date().addMonths(int(n * 3)), date.time());
    else if (i == QLatin1String("m"))
        out = QDateTime(date.date().addMonths(int(n)), date.time());
    else if (i == QLatin1String("d") || i == QLatin1String("y") || i == QLatin1String("w"))
        out = date.addDays(n);
    else if (i == QLatin1String("ww"))
        out = date.addDays(n * 7);
    else if (i == QLatin1String("h"))
        out = date.addSecs(n * 3600);
    else if (i == QLatin1String("n"))
        out = date.addSecs(n * 60);
    else if (i == QLatin1String("s"))
        out = date.addSecs(n);
    else
        badInterval();
    // Reached when the sum leaves the range of QDate, and also when the given date was itself
    // invalid.
    if (!out.isValid())
        throw RuntimeError(6, QStringLiteral("Dépassement de capacité"));
    return out;
}

qint64 DateDiff(const QString& interval, const QDateTime& from, const QDateTime& to)
{
    const QString i = interval.trimmed().toLower();
    const QDate a = from.date();
    const QDate b = to.date();
    if (i == QLatin1String("yyyy"))
        return b.year() - a.year();
    // Quarters are numbered 0 to 3 within the year: November 2023 to February 2024 is 4 + (0 - 3)
    // = 1.
    if (i == QLatin1String("q"))
        return (b.year() - a.year()) * 4 + ((b.month() - 1) / 3 - (a.month() - 1) / 3);
    if (i == QLatin1String("m"))
        return (b.year() - a.year()) * 12 + (b.month() - a.month());
    if (i == QLatin1String("d") || i == QLatin1String("y"))
        return a.daysTo(b);
    if (i == QLatin1String("w"))
        return a.daysTo(b) / 7;
    if (i == QLatin1String("ww")) {
        // Day 0 of the scale (30/12/1899) was a Saturday: weeks start on Sunday.
        const QDate origin(1899, 12, 31);
        // From Saturday 30/12/1899 to Sunday 31/12/1899 this is 0 - (-1) = 1.
        return floorDiv(origin.daysTo(b), 7) - floorDiv(origin.daysTo(a), 7);
    }
    // Clock boundaries count, not elapsed time: 10:59 to 11:01 is one hour.
    if (i == QLatin1String("h"))
        return floorDiv(secondsOf(to), 3600) - floorDiv(secondsOf(from), 3600);
    if (i == QLatin1String("n"))
        return floorDiv(secondsOf(to), 60) - floorDiv(secondsOf(from), 60);
    if (i == QLatin1String("s"))
        return secondsOf(to) - secondsOf(from);
    badInterval();
}

} // namespace runtime
