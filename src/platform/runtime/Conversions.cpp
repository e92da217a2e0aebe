/*
 * Converts variants between numbers, texts and dates, throwing RuntimeError where a value does not
 * fit. CInt, CLng and the numeric path of CDate go through CDbl, which rests on numericValue; that
 * one answers nullopt instead of throwing, so IsNumeric can use it as a test. A date's number is
 * its serial: days from kDateOrigin, with the time of day as the fraction. DateToSerial and
 * SerialToDate have to agree on that form, negative serials included.
 */
#include "platform/runtime/Conversions.h"
#include "platform/runtime/TwoDigitYear.h"

#include "platform/runtime/NumberText.h"
#include "platform/runtime/Regional.h"
#include "platform/runtime/RuntimeError.h"

#include <cmath>
#include <limits>
#include <optional>

namespace runtime {

namespace {

// Day 0 of the serials: 1 is 31 December 1899. It also stands for "no date" in a value that is
// only a time.
const QDate kDateOrigin(1899, 12, 30);

// Declared noreturn because callers read their optional straight after the check that leads here.
[[noreturn]] void typeMismatch()
{
    throw RuntimeError(13, QStringLiteral("Incompatibilité de type"));
}

[[noreturn]] void overflow()
{
    throw RuntimeError(6, QStringLiteral("Dépassement de capacité"));
}

bool isDateVariant(const QVariant& v)
{
    const int t = v.typeId();
    return t == QMetaType::QDate || t == QMetaType::QDateTime;
}

QDateTime toDateTime(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return v.toDateTime();
}

// Gives nullopt for what has no numeric reading and leaves the choice of error to the caller.
std::optional<double> numericValue(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? -1.0 : 0.0;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return DateToSerial(toDateTime(value));
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return parseLocaleNumber(value.toString());
    default:
        break;
    }
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return d;
}

// Reads "d/m[/y] [h:n[:s]]" or "h:n[:s]"; separators "/", "-", ".".
std::optional<QDateTime> parseDateText(const QString& raw)
{
    const QString s = raw.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    QList<int> numbers;
    QList<int> widths;
    QList<QChar> separators; // separator that follows each number
    qsizetype i = 0;
    while (i < s.size()) {
        if (!s.at(i).isDigit())
            return std::nullopt;
        int n = 0;
        int w = 0;
        while (i < s.size() && s.at(i).isDigit()) {
            // Four digits at most, which also keeps n from overflowing.
            if (++w > 4)
                return std::nullopt;
            n = n * 10 + s.at(i).digitValue();
            ++i;
        }
        numbers << n;
        // Kept for FullYear, since 5, 05 and 0005 all have the value 5.
        widths << w;
        QChar sep;
        if (i < s.size()) {
            sep = s.at(i);
            ++i;
            while (sep == QLatin1Char(' ') && i < s.size() && s.at(i) == QLatin1Char(' '))
                ++i;
            // Text ending in a separator, such as "12/", is refused.
            if (i == s.size())
                return std::nullopt;
        }
        // The last number gets a null QChar, which is no separator, so the lists stay equally long
        // and the scan below stops there.
        separators << sep;
    }
    auto isDateSep = [&](QChar c) {
        return c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.')
            || (!regional().dateSeparator.isEmpty() && c == regional().dateSeparator.at(0));
    };
    // Split into the date numbers and the time numbers.
    qsizetype dateCount = 0;
    // For "1/2/2024 10:30" the separators are "/", "/", " ", ":" and null: the loop stops at 2,
    // the step below makes it 3, and the time starts at index 3 with two numbers.
    while (dateCount < numbers.size() && dateCount < 3 && isDateSep(separators[dateCount]))
        ++dateCount;
    if (dateCount > 0 && dateCount < 3)
        ++dateCount; // the number after the last date separator
    qsizetype timeStart = dateCount;
    if (dateCount > 0 && timeStart < numbers.size()) {
        if (separators[dateCount - 1] != QLatin1Char(' '))
            return std::nullopt;
    }
    const qsizetype timeCount = numbers.size() - timeStart;
    // A lone number is neither a date nor a time: "12" fails here, and CDate then tries it as a
    // serial.
    if (dateCount == 1 || timeCount == 1 || timeCount > 3)
        return std::nullopt;
    for (qsizetype k = timeStart; k + 1 < numbers.size(); ++k)
        if (separators[k] != QLatin1Char(':'))
            return std::nullopt;

    // Text with only a time keeps the origin as its date, so "10:30" has the serial 0.4375.
    QDate date = kDateOrigin;
    if (dateCount >= 2) {
        int day = numbers[0], month = numbers[1];
        if (regional().dateOrder == RegionalSettings::MonthDayYear)
            std::swap(day, month);
        // Without a year the current one is used, so "29/2" is valid only in a leap year.
        int year = dateCount == 3 ? FullYear(numbers[2], widths[2]) : QDate::currentDate().year();
        if (regional().dateOrder == RegionalSettings::YearMonthDay && dateCount == 3) {
            year = FullYear(numbers[0], widths[0]);
            month = numbers[1];
            day = numbers[2];
        }
        date = QDate(year, month, day);
        if (!date.isValid() || year < 100)
            return std::nullopt;
    }
    QTime time(0, 0);
    if (timeCount >= 2) {
        time = QTime(numbers[timeStart], numbers[timeStart + 1], timeCount == 3 ? numbers[timeStart + 2] : 0);
        if (!time.isValid())
            return std::nullopt;
    }
    return QDateTime(date, time);
}

} // namespace



double CDbl(const QVariant& value)
{
    if (value.isNull())
        throw RuntimeError(94, QStringLiteral("Utilisation incorrecte de Null"));
    const auto d = numericValue(value);
    if (!d)
        typeMismatch();
    return *d;
}

qint16 CInt(const QVariant& value)
{
    // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
    // 4. The range is checked after rounding, so 32767.5 overflows while -32768.5 fits.
    const double r = std::nearbyint(CDbl(value));
    if (!(r >= -32768.0 && r <= 32767.0))
        overflow();
    return static_cast<qint16>(r);
}

qint32 CLng(const QVariant& value)
{
    const double r = std::nearbyint(CDbl(value));
    // Written as a negated range so that NaN, which fails both comparisons, overflows instead of
    // reaching the cast.
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        overflow();
    return static_cast<qint32>(r);
}

double Val(const QString& text)
{
    return parsePlainNumber(text);
}

QString Str(double value)
{
    QString s = generalNumber(value, QStringLiteral("."));
    // The language drops the zero before the point: " .5", "-.5".
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    // The blank holds the place of the sign for zero and positive numbers.
    return s.startsWith(QLatin1Char('-')) ? s : QLatin1Char(' ') + s;
}

QString CStr(const QVariant& value)
{
    // Null gives an empty text here, where CDbl and CDate raise error 94.
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("Vrai") : QStringLiteral("Faux");
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QByteArray:
        return QString::fromLatin1(value.toByteArray());
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const QDateTime dt = toDateTime(value);
        const QString sep = regional().dateSeparator;
        // The separator is quoted so that toString copies it and does not read it as a format
        // letter.
        const QString date = dt.date().toString(QStringLiteral("dd'%1'MM'%1'yyyy").arg(sep));
        const QString time = dt.time().toString(QStringLiteral("HH:mm:ss"));
        // A value on the origin day shows only its time, so serial 0 gives "00:00:00"; on other
        // days midnight is left out.
        if (dt.date() == kDateOrigin)
            return time;
        return dt.time() == QTime(0, 0) ? date : date + QLatin1Char(' ') + time;
    }
    default:
        break;
    }
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (ok)
        return generalNumber(d, regional().decimal);
    return value.toString();
}

// Rounds down where Fix cuts toward zero: -2.5 gives -3 here and -2 there.
double Int(double value)
{
    return std::floor(value);
}

double Fix(double value)
{
    return std::trunc(value);
}

qint64 IntDiv(double dividend, double divisor)
{
    // Both sides are rounded before dividing: 7.5 by 2.5 becomes 8 by 2 and gives 4, and a divisor
    // of 0.4 becomes 0 and raises error 11.
    const double a = std::nearbyint(dividend);
    const double b = std::nearbyint(divisor);
    if (b == 0.0)
        throw RuntimeError(11, QStringLiteral("Division par zéro"));
    const double q = std::trunc(a / b);
    // 2^63 itself is out of range; the cast of anything outside is undefined.
    if (!(q >= -9223372036854775808.0 && q < 9223372036854775808.0))
        overflow();
    return static_cast<qint64>(q);
}

bool IsNumeric(const QVariant& value)
{
    // Dates are turned away first, because numericValue would give their serial.
    if (value.isNull() || isDateVariant(value))
        return false;
    return numericValue(value).has_value();
}

bool IsDate(const QVariant& value)
{
    if (value.isNull())
        return false;
    if (isDateVariant(value))
        return toDateTime(value).isValid();
    if (value.typeId() == QMetaType::QString)
        return parseDateText(value.toString()).has_value();
    // Numbers are not dates here, although CDate accepts them as serials.
    return false;
}

QDateTime CDate(const QVariant& value)
{
    if (value.isNull())
        throw RuntimeError(94, QStringLiteral("Utilisation incorrecte de Null"));
    if (isDateVariant(value)) {
        const QDateTime dt = toDateTime(value);
        if (!dt.isValid())
            typeMismatch();
        return dt;
    }
    if (value.typeId() == QMetaType::QString) {
        // The date reading comes before the number: in day-month order "12.5" is 12 May of the
        // current year, not serial 12.5.
        if (const auto dt = parseDateText(value.toString()))
            return *dt;
        const auto d = parseLocaleNumber(value.toString());
        if (!d)
            typeMismatch();
        return SerialToDate(*d);
    }
    return SerialToDate(CDbl(value));
}

double DateToSerial(const QDateTime& value)
{
    const double days = static_cast<double>(kDateOrigin.daysTo(value.date()));
    const double fraction = value.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the origin the fraction still counts forward from midnight.
    return days < 0 ? days - fraction : days + fraction;
}

// Undoes DateToSerial: -1.25 splits into day -1 and fraction 0.25, which is 29 December 1899 at
// 06:00. Between -1 and 0 the sign is lost, so -0.25 and 0.25 give the same moment.
QDateTime SerialToDate(double serial)
{
    // Tested before the casts below, which are undefined for NaN and infinity.
    if (!std::isfinite(serial) || std::fabs(serial) > 2958465.0)
        overflow();
    const double days = std::trunc(serial);
    const double fraction = std::fabs(serial - days);
    auto ms = static_cast<int>(std::llround(fraction * 86400000.0));
    QDate date = kDateOrigin.addDays(static_cast<qint64>(days));
    // 1.999999999 rounds to 86400000 ms, one past the last valid time, so it becomes midnight of
    // day 2. Negative serials move a day back, away from zero.
    if (ms >= 86400000) { // rounding reached the next midnight
        date = date.addDays(serial < 0 ? -1 : 1);
        ms = 0;
    }
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(ms));
}

} // namespace runtime
