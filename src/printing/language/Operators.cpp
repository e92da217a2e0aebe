/*
 * Computes the language's operators and functions on variants, one free function for each, without
 * any state. Reduction reaches most of them through tables of function pointers, so their
 * signatures must stay at one, two or three const QVariant references. Operands are converted
 * here, through the runtime layer or the number helper, and a conversion error passes straight up
 * to the caller.
 */
#include "printing/language/Operators.h"

#include "core/format/Arrondit.h"
#include "platform/dao/sql/LikePattern.h"
#include "platform/files/TextCodec.h"
#include "platform/runtime/Compare.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/DateArithmetic.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Strings.h"
#include "printing/language/LanguageErrors.h"

#include <cmath>

namespace printing::language::ops {

namespace {

constexpr double kPi = 3.14159265358979;

bool isText(const QVariant& v)
{
    return v.typeId() == QMetaType::QString;
}

double number(const QVariant& v)
{
    // Empty is 0 in arithmetic.
    if (!v.isValid())
        return 0;
    return runtime::CDbl(v);
}

// Rounding hides the error that the shortened kPi and the floating-point functions leave: the sine
// of 180 degrees comes out near 3e-15 and is returned as 0.
QVariant tenDecimals(double x)
{
    return std::round(x * 1e10) / 1e10;
}

double radians(const QVariant& a)
{
    return number(a) * kPi / 180;
}

} // namespace

// -1 has all its bits set, so bitAnd and bitOr also work as logical operators on truths. Other
// non-zero numbers do not behave that way: 1 and 2 give 0.
QVariant truth(bool b)
{
    return b ? -1 : 0;
}

QVariant add(const QVariant& a, const QVariant& b)
{
    // Two texts join, as the language's "+" does.
    if (isText(a) && isText(b))
        return a.toString() + b.toString();
    // A text beside a number is converted, not joined: "2" + 3 is 5.
    return number(a) + number(b);
}

QVariant subtract(const QVariant& a, const QVariant& b)
{
    return number(a) - number(b);
}

QVariant multiply(const QVariant& a, const QVariant& b)
{
    return number(a) * number(b);
}

QVariant divide(const QVariant& a, const QVariant& b)
{
    const double d = number(b);
    // With a zero divisor the dividend is not converted at all, so it cannot raise an error. Both
    // branches give a double.
    return d == 0 ? 0.0 : number(a) / d;
}

QVariant power(const QVariant& a, const QVariant& b)
{
    return std::pow(number(a), number(b));
}

QVariant percent(const QVariant& a)
{
    return number(a) / 100;
}

QVariant compare(const QString& op, const QVariant& a, const QVariant& b)
{
    // One three-way result, negative, zero or positive, serves all the operators, so they cannot
    // disagree with each other.
    const int c = runtime::CompareValues(a, b);
    if (op == QLatin1String(">"))
        return truth(c > 0);
    if (op == QLatin1String("<"))
        return truth(c < 0);
    if (op == QLatin1String(">="))
        return truth(c >= 0);
    if (op == QLatin1String("<="))
        return truth(c <= 0);
    if (op == QLatin1String("<>"))
        return truth(c != 0);
    // "=" has no test of its own: whatever operator was not recognised above is treated as
    // equality.
    return truth(c == 0);
}

QVariant concat(const QVariant& a, const QVariant& b)
{
    return runtime::CStr(a) + runtime::CStr(b);
}

QVariant bitOr(const QVariant& a, const QVariant& b)
{
    // Works on the bits of whole numbers, with empty counted as 0: 6 and 3 give 7.
    return runtime::CLng(a.isValid() ? a : QVariant(0)) | runtime::CLng(b.isValid() ? b : QVariant(0));
}

QVariant bitAnd(const QVariant& a, const QVariant& b)
{
    return runtime::CLng(a.isValid() ? a : QVariant(0)) & runtime::CLng(b.isValid() ? b : QVariant(0));
}

QVariant like(const QVariant& text, const QVariant& pattern)
{
    return truth(dao::sql::LikePattern(runtime::CStr(pattern)).matches(runtime::CStr(text)));
}

QVariant sine(const QVariant& a)
{
    return tenDecimals(std::sin(radians(a)));
}

QVariant cosine(const QVariant& a)
{
    return tenDecimals(std::cos(radians(a)));
}

QVariant tangent(const QVariant& a)
{
    return tenDecimals(std::tan(radians(a)));
}

QVariant root(const QVariant& a)
{
    const double x = number(a);
    // std::sqrt would return NaN for a negative number; the run-time error stops the evaluation
    // instead.
    if (x < 0)
        throw runtime::RuntimeError(5, QStringLiteral("Argument ou appel de procédure incorrect"));
    return std::sqrt(x);
}

QVariant absolute(const QVariant& a)
{
    return std::fabs(number(a));
}

QVariant value(const QVariant& a)
{
    return runtime::Val(runtime::CStr(a));
}

QVariant character(const QVariant& a)
{
    const qint32 c = runtime::CLng(a.isValid() ? a : QVariant(0));
    // The range has to be checked before the narrowing to char below, which keeps only the low
    // byte: 256 would pass for 0.
    if (c < 0 || c > 255)
        raise(kErrorCharacter);
    // Gives a text of length 1 holding the null character, not an empty text.
    if (c == 0)
        return QString(QChar(0));
    // Codes from 128 up follow Windows-1252, not Unicode: 128 is the euro sign.
    return files::fromWindows1252(QByteArray(1, char(c)));
}

QVariant length(const QVariant& a)
{
    return int(runtime::CStr(a).size());
}

QVariant upper(const QVariant& a)
{
    return runtime::UCase(runtime::CStr(a));
}

QVariant lower(const QVariant& a)
{
    return runtime::LCase(runtime::CStr(a));
}

QVariant left(const QVariant& a, const QVariant& n)
{
    return runtime::Left(runtime::CStr(a), runtime::CLng(n));
}

QVariant right(const QVariant& a, const QVariant& n)
{
    return runtime::Right(runtime::CStr(a), runtime::CLng(n));
}

QVariant middle(const QVariant& a, const QVariant& start, const QVariant& n)
{
    return runtime::Mid(runtime::CStr(a), runtime::CLng(start), runtime::CLng(n));
}

QVariant rounded(const QVariant& a, const QVariant& decimals)
{
    return Arrondit(number(a), runtime::CInt(decimals));
}

QVariant dateAdd(const QVariant& interval, const QVariant& number, const QVariant& date)
{
    // The result is then the number 0 rather than a date, and the interval and count are not
    // converted.
    if (!runtime::IsDate(date))
        return 0;
    // The parameter hides the helper called number, hence the direct call to runtime::CDbl.
    return runtime::DateAdd(runtime::CStr(interval), runtime::CDbl(number), runtime::CDate(date));
}

QVariant dateDiff(const QVariant& interval, const QVariant& from, const QVariant& to)
{
    if (!runtime::IsDate(from) || !runtime::IsDate(to))
        return 0;
    return runtime::DateDiff(runtime::CStr(interval), runtime::CDate(from), runtime::CDate(to));
}

} // namespace printing::language::ops
