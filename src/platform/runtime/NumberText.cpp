/*
 * Converts between numbers and text in both directions. Reading comes in two forms: a strict one
 * under the regional settings, which refuses a text that is not wholly a number, and a lenient one
 * that takes the leading number and gives 0 when there is none. Writing yields either a general
 * text or separate integer and fraction digits for a fixed count of decimals. Those digits come
 * from a fast integer path when the scaled value is whole, and otherwise from a 15-digit decimal
 * form that is rounded by hand.
 */
#include "platform/runtime/NumberText.h"

#include "platform/runtime/Regional.h"

#include <cmath>
#include <charconv>
#include <cstdlib>
#include <string>

namespace runtime {

namespace {

// Includes the no-break space and the narrow no-break space, which can stand between groups of
// digits.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0x00A0) || c == QChar(0x202F);
}

// Also reads octal, by `base`. No digits, a stray character or a value beyond a signed 64-bit
// integer gives nullopt.
std::optional<double> parseHex(const QString& digits, int base)
{
    if (digits.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qlonglong n = digits.toLongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    return static_cast<double>(n);
}

} // namespace

// With " " as grouping and "," as decimal, "1 234,5" is copied as "1234.5" and then converted. The
// text must be used up to its end, apart from blanks around it.
std::optional<double> parseLocaleNumber(const QString& text)
{
    const RegionalSettings& rs = regional();
    QStringView s(text);
    while (!s.isEmpty() && (s.front().isSpace() || isBlank(s.front())))
        s = s.mid(1);
    while (!s.isEmpty() && (s.back().isSpace() || isBlank(s.back())))
        s.chop(1);
    if (s.isEmpty())
        return std::nullopt;
    if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive))
        return parseHex(s.mid(2).toString(), 16);
    if (s.startsWith(QLatin1String("&O"), Qt::CaseInsensitive))
        return parseHex(s.mid(2).toString(), 8);

    // Normalised to the C form in a buffer of its own: numbers are read by
    // the hundred thousand in exports and imports.
    constexpr qsizetype kRoom = 400;
    // The loop below writes no more characters than it reads, so this limit on the text also keeps
    // the writes inside c.
    if (s.size() >= kRoom)
        return std::nullopt;
    char c[kRoom];
    qsizetype n = 0;
    const bool spaceGrouping = rs.thousands == QLatin1String(" ");
    qsizetype i = 0;
    if (s.at(0) == QLatin1Char('-'))
        c[n++] = '-';
    // A plus sign is skipped without being copied, because from_chars accepts no leading "+".
    if (s.at(0) == QLatin1Char('+') || s.at(0) == QLatin1Char('-'))
        ++i;
    bool digits = false, point = false, exponent = false;
    for (; i < s.size(); ++i) {
        const QChar ch = s.at(i);
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
            c[n++] = char(ch.unicode());
            digits = true;
        } else if (ch.isDigit()) {
            return std::nullopt; // digits of other scripts are no number here
        } else if (!exponent && !point && !rs.decimal.isEmpty() && s.mid(i, rs.decimal.size()) == rs.decimal) {
            c[n++] = '.';
            point = true;
            i += rs.decimal.size() - 1;
        } else if (!exponent && !point && digits
                   && ((spaceGrouping && isBlank(ch))
                       || (!rs.thousands.isEmpty() && s.mid(i, rs.thousands.size()) == rs.thousands))) {
            // Separators are dropped without checking the group sizes, so "1 2 3" reads as 123. A
            // blank is one character and needs no further step; another separator may be longer.
            if (!spaceGrouping)
                i += rs.thousands.size() - 1;
        } else if (!exponent && digits && (ch == QLatin1Char('E') || ch == QLatin1Char('e'))) {
            exponent = true;
            c[n++] = 'e';
            if (i + 1 < s.size() && (s.at(i + 1) == QLatin1Char('+') || s.at(i + 1) == QLatin1Char('-'))) {
                if (s.at(++i) == QLatin1Char('-'))
                    c[n++] = '-';
            }
            // An exponent needs at least one digit: "5E" and "5E+" are refused.
            if (i + 1 >= s.size() || !s.at(i + 1).isDigit())
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    double d = 0;
    const auto [end, error] = std::from_chars(c, c + n, d);
    // A number outside the range of double, such as "1e999", is reported as an error and refused
    // as well.
    if (error != std::errc() || end != c + n)
        return std::nullopt;
    return d;
}

double parsePlainNumber(const QString& text)
{
    // Most texts are whole numbers of a few digits (the prices of a tariff's
    // lines): read at once, to the value the conversion below gives them.
    {
        const QChar* p = text.constData();
        const qsizetype n = text.size();
        qsizetype i = n > 0 && (p[0] == QLatin1Char('+') || p[0] == QLatin1Char('-')) ? 1 : 0;
        const qsizetype first = i;
        qint64 v = 0;
        // Fifteen digits stay below 2^53, so the integer converts to double exactly. A longer text
        // leaves i short of n and takes the general path.
        while (i < n && i - first < 15 && p[i] >= QLatin1Char('0') && p[i] <= QLatin1Char('9'))
            v = v * 10 + (p[i++].unicode() - '0');
        if (i == n && i > first)
            return p[0] == QLatin1Char('-') ? -double(v) : double(v);
    }
    QString s;
    // Blanks go wherever they stand, not only in front: "1 234" reads as 1234.
    for (QChar ch : text)
        if (ch != QLatin1Char(' ') && ch != QLatin1Char('\t') && ch != QLatin1Char('\n') && ch != QLatin1Char('\r'))
            s += ch;
    if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) || s.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
        const int base = s.at(1).toUpper() == QLatin1Char('H') ? 16 : 8;
        qsizetype n = 2;
        // Stops at the first character that is no digit of the base: "&HFFG" reads FF, 255.
        while (n < s.size() && s.at(n).isLetterOrNumber()
               && (base == 16 ? QStringLiteral("0123456789abcdefABCDEF").contains(s.at(n)) : s.at(n) >= QLatin1Char('0') && s.at(n) <= QLatin1Char('7')))
            ++n;
        return parseHex(s.mid(2, n - 2), base).value_or(0.0);
    }
    qsizetype i = 0;
    QString c;
    if (i < s.size() && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-')))
        c += s.at(i++);
    bool digits = false;
    while (i < s.size() && s.at(i).isDigit()) {
        c += s.at(i++);
        digits = true;
    }
    if (i < s.size() && s.at(i) == QLatin1Char('.')) {
        c += s.at(i++);
        while (i < s.size() && s.at(i).isDigit()) {
            c += s.at(i++);
            digits = true;
        }
    }
    // A digit on either side of the point is enough: ".5" is 0.5, while "." alone gives 0.
    if (!digits)
        return 0.0;
    if (i < s.size() && (s.at(i) == QLatin1Char('E') || s.at(i) == QLatin1Char('e') || s.at(i) == QLatin1Char('D') || s.at(i) == QLatin1Char('d'))) {
        QString e = QStringLiteral("e");
        qsizetype j = i + 1;
        if (j < s.size() && (s.at(j) == QLatin1Char('+') || s.at(j) == QLatin1Char('-')))
            e += s.at(j++);
        bool expDigits = false;
        while (j < s.size() && s.at(j).isDigit()) {
            e += s.at(j++);
            expDigits = true;
        }
        if (expDigits)
            c += e;
    }
    bool ok = false;
    const double d = c.toDouble(&ok);
    return ok ? d : 0.0;
}

QString generalNumber(double value, const QString& decimal)
{
    if (value == 0.0)
        return QStringLiteral("0");
    // Whole numbers of up to 15 digits read the same as integers, far faster.
    if (std::fabs(value) < 1e15 && value == std::trunc(value))
        return QString::number(static_cast<qint64>(value));
    // Fifteen significant digits hide the binary remainder: 0.1 + 0.2 shows as 0.3.
    QString s = QString::number(value, 'g', 15);
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        // "1e+20" -> "1E+20", "1e-05" -> "1E-05"
        s[e] = QLatin1Char('E');
    }
    s.replace(QLatin1Char('.'), decimal);
    return s;
}

// Tells whether the value shows as zero after rounding: -0.001 at two decimals has the digits "0"
// and "00". An empty fraction counts as zeros.
bool DecimalDigits::isZero() const
{
    auto allZeros = [](const std::string& digits) {
        for (char c : digits)
            if (c != '0')
                return false;
        return true;
    };
    return allZeros(integer) && allZeros(fraction);
}

namespace {

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

} // namespace

// Such a value has at most 15 significant digits and nothing to round: its
// digits are those of an integer. Amounts held to the cent mostly are such.
bool wholeScaled(double value, int decimals, unsigned long long& scaledValue)
{
    // Keeps the index within the table, which ends at 1e15.
    if (decimals < 0 || decimals > 15)
        return false;
    // 0.25 at two decimals gives exactly 25 and passes. 1.1 gives slightly more than 110, so it is
    // refused here and left to the general path.
    const double scaled = value * kPowersOfTen[decimals];
    // NaN and infinities fail the first test.
    if (!(scaled >= 0 && scaled < 1e15) || scaled != std::floor(scaled))
        return false;
    scaledValue = static_cast<unsigned long long>(scaled);
    return true;
}

namespace {

bool wholeDigits(double value, int decimals, DecimalDigits& out)
{
    unsigned long long n = 0;
    if (!wholeScaled(value, decimals, n))
        return false;
    char digits[24];
    int count = 0;
    do {
        digits[count++] = char('0' + n % 10);
        n /= 10;
    } while (n != 0);
    // Digits are stored last first, and zeros are added until one integer digit exists. For 0.25
    // at two decimals, 5 and 2 are followed by a 0, giving "0" and "25".
    while (count <= decimals)
        digits[count++] = '0';
    const int integer = count - decimals;
    out.integer.assign(size_t(integer), '0');
    for (int k = 0; k < integer; ++k)
        out.integer[size_t(k)] = digits[count - 1 - k];
    out.fraction.assign(size_t(decimals), '0');
    for (int k = 0; k < decimals; ++k)
        out.fraction[size_t(k)] = digits[decimals - 1 - k];
    return true;
}

} // namespace

// Digits of the absolute value; the sign is left to the caller. Both paths must give the same
// digits, as the first is only a shortcut.
DecimalDigits roundedDigits(double value, int decimals)
{
    value = std::fabs(value);
    if (decimals < 0)
        decimals = 0;
    DecimalDigits whole;
    if (wholeDigits(value, decimals, whole))
        return whole;
    return roundedDigitsGeneral(value, decimals);
}

DecimalDigits roundedDigitsGeneral(double value, int decimals)
{
    value = std::fabs(value);
    if (decimals < 0)
        decimals = 0;
    // 15 significant digits in plain form: mantissa digits and exponent.
    // Plain characters on the stack: every shown number passes here.
    char e[40];
    // Rounding to 15 significant digits first removes binary noise: 1.005, held slightly below
    // that value, becomes 1.00500000000000 and so gives 1.01 at two decimals.
    const auto written = std::to_chars(e, e + sizeof e - 1, value, std::chars_format::scientific, 14);
    *written.ptr = '\0'; // d.dddddddddddddde±x
    const char* p = e;
    char mantissa[20];
    int count = 0;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.' && count < int(sizeof mantissa))
            mantissa[count++] = *p;
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    // Digit k of the number written out with `lead` zeros before the
    // mantissa (a value below 1) and zeros after it.
    int pointPos = exponent + 1; // digits before the point
    // For 0.00456 the exponent is -3, so pointPos would be -2: it becomes 0 with two leading
    // zeros, and digitAt yields 0, 0, 4, 5, 6.
    int lead = 0;
    if (pointPos <= 0) {
        lead = -pointPos;
        pointPos = 0;
    }
    auto digitAt = [&](int k) {
        const int m = k - lead;
        return m >= 0 && m < count ? mantissa[m] : '0';
    };
    const int kept = pointPos + decimals;
    // The first dropped digit alone decides, so halves go away from zero, unlike the banker's
    // rounding of the integer conversions.
    const bool roundUp = digitAt(kept) >= '5' && kept < lead + count;
    std::string all(size_t(kept), '0');
    for (int k = 0; k < kept; ++k)
        all[size_t(k)] = digitAt(k);
    // Carries through the nines. 9.996 at two decimals keeps "999", which turns to "000" and gains
    // a leading 1: "1000", that is 10.00. With no digit kept, as for 0.6 at zero decimals, the
    // inserted 1 is the whole result.
    if (roundUp) {
        qsizetype k = qsizetype(all.size()) - 1;
        while (k >= 0 && all[size_t(k)] == '9') {
            all[size_t(k)] = '0';
            --k;
        }
        if (k >= 0)
            ++all[size_t(k)];
        else
            all.insert(all.begin(), '1');
    }
    // Measured after the carry, which may have added an integer digit; the fraction is always the
    // last `decimals` characters.
    const size_t integerSize = all.size() - size_t(decimals);
    size_t firstDigit = 0;
    while (firstDigit + 1 < integerSize && all[firstDigit] == '0')
        ++firstDigit;
    DecimalDigits r;
    // A value below one has no integer digits unless the carry made one, so "0" stands in and the
    // integer part is never empty.
    r.integer = integerSize == 0 ? std::string("0") : all.substr(firstDigit, integerSize - firstDigit);
    r.fraction = all.substr(integerSize, size_t(decimals));
    return r;
}

} // namespace runtime
