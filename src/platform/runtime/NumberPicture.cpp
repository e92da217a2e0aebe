#include "platform/runtime/NumberPicture.h"

#include "platform/runtime/NumberText.h"
#include "platform/runtime/Regional.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace runtime {

namespace {

// A section broken into placeholders and literal text.
struct Item {
    enum Kind { Digit, Point, Literal } kind;
    QChar placeholder; // '0' or '#'
    QString text;
};

struct Picture {
    QList<Item> items;
    int integerPlaceholders = 0;
    int zeroIntegerPlaceholders = 0; // from the first '0' before the point
    int decimals = 0;
    bool grouping = false;
    bool percent = false;
    QString fractionHolders; // the placeholders after the point, in order
    // Only placeholders and a point, at least one before it and no "#"
    // after it: a whole value's text is then its digits, grouped.
    bool plain = false;
    bool point = false;
};

Picture parse(const QString& section)
{
    Picture p;
    bool afterPoint = false;
    bool seenDigit = false;
    int firstZero = -1;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == QLatin1Char('"')) {
            const qsizetype end = section.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = end < 0 ? section.size() : end;
            p.items.append({Item::Literal, QChar(), section.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < section.size())
                p.items.append({Item::Literal, QChar(), QString(section.at(++i))});
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            seenDigit = true;
            p.items.append({Item::Digit, c, QString()});
            if (afterPoint) {
                ++p.decimals;
                p.fractionHolders += c;
            } else {
                if (c == QLatin1Char('0') && firstZero < 0)
                    firstZero = p.integerPlaceholders;
                ++p.integerPlaceholders;
            }
        } else if (c == QLatin1Char('.') && !afterPoint) {
            afterPoint = true;
            p.point = true;
            p.items.append({Item::Point, QChar(), QString()});
        } else if (c == QLatin1Char(',') && !afterPoint) {
            if (seenDigit)
                p.grouping = true;
        } else {
            if (c == QLatin1Char('%'))
                p.percent = true;
            p.items.append({Item::Literal, QChar(), QString(c)});
        }
    }
    if (firstZero >= 0)
        p.zeroIntegerPlaceholders = p.integerPlaceholders - firstZero;
    p.plain = p.integerPlaceholders > 0 && !p.percent && !p.fractionHolders.contains(QLatin1Char('#'))
              && std::all_of(p.items.cbegin(), p.items.cend(), [](const Item& it) { return it.kind != Item::Literal; });
    return p;
}

QString render(const Picture& p, const DecimalDigits& digits)
{
    const RegionalSettings& rs = regional();
    const std::string& integer = digits.integer;
    // Zeros the picture asks for before the integer digits; a lone "0" counts
    // as no digit.
    const qsizetype given = integer == "0" ? 0 : qsizetype(integer.size());
    const qsizetype padding = std::max<qsizetype>(0, p.zeroIntegerPlaceholders - given);
    const qsizetype integerSize = given + padding;
    auto integerDigit = [&](qsizetype index) {
        return index < padding ? '0' : integer[size_t(index - padding)];
    };
    // Fraction positions ending in '#' drop their trailing zeros.
    qsizetype fractionSize = qsizetype(digits.fraction.size());
    while (fractionSize > 0 && p.fractionHolders.at(fractionSize - 1) == QLatin1Char('#')
           && digits.fraction[size_t(fractionSize - 1)] == '0')
        --fractionSize;

    // Built in place: every shown number passes here.
    QVarLengthArray<QChar, 64> out;
    auto put = [&](const QString& text) { out.append(text.constData(), text.size()); };
    auto emitDigit = [&](qsizetype index) {
        out.append(QLatin1Char(integerDigit(index)));
        const qsizetype remaining = integerSize - 1 - index;
        if (p.grouping && remaining > 0 && remaining % 3 == 0)
            put(rs.thousands);
    };

    int integerSeen = 0;
    int fractionSeen = 0;
    bool afterPoint = false;
    const qsizetype offset = integerSize - p.integerPlaceholders;
    for (const Item& it : p.items) {
        switch (it.kind) {
        case Item::Literal:
            put(it.text);
            break;
        case Item::Point:
            afterPoint = true;
            put(rs.decimal);
            break;
        case Item::Digit:
            if (afterPoint) {
                if (fractionSeen < fractionSize)
                    out.append(QLatin1Char(digits.fraction[size_t(fractionSeen)]));
                ++fractionSeen;
            } else {
                const qsizetype index = offset + integerSeen;
                if (integerSeen == 0) {
                    for (qsizetype k = 0; k <= index; ++k)
                        emitDigit(k);
                } else if (index >= 0) {
                    emitDigit(index);
                }
                ++integerSeen;
            }
            break;
        }
    }
    QString text(out.constData(), out.size());
    // A picture without integer placeholders still shows the integer part.
    if (p.integerPlaceholders == 0 && integerSize > 0) {
        QString digitsText(integerSize, Qt::Uninitialized);
        for (qsizetype k = 0; k < integerSize; ++k)
            digitsText[k] = QLatin1Char(integerDigit(k));
        text.prepend(digitsText);
    }
    return text;
}

} // namespace

QString formatLiteralSection(const QString& section)
{
    return render(parse(section), DecimalDigits{"0", std::string()});
}

// What render gives for a plain picture and a whole value (`scaled` the
// value times 10^decimals), written straight from the integer into a text
// of its final size.
QString plainText(const Picture& p, unsigned long long scaled, bool negative)
{
    const RegionalSettings& rs = regional();
    char digits[24];
    int count = 0;
    while (scaled != 0 || count < p.decimals) {
        digits[count++] = char('0' + scaled % 10);
        scaled /= 10;
    }
    // digits[0 .. decimals) the fraction from its last digit, the rest the
    // integer part (none for a value below one), then the picture's zeros.
    while (count - p.decimals < p.zeroIntegerPlaceholders)
        digits[count++] = '0';
    const int integerSize = count - p.decimals;
    const qsizetype groups = p.grouping && integerSize > 0 ? (integerSize - 1) / 3 : 0;
    const qsizetype size = (negative ? 1 : 0) + integerSize + groups * rs.thousands.size()
                           + (p.point ? rs.decimal.size() : 0) + p.decimals;

    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    auto put = [&](const QString& s) {
        for (const QChar c : s)
            *out++ = c;
    };
    if (negative)
        *out++ = QLatin1Char('-');
    for (int k = integerSize - 1; k >= 0; --k) {
        *out++ = QLatin1Char(digits[p.decimals + k]);
        if (groups > 0 && k > 0 && k % 3 == 0)
            put(rs.thousands);
    }
    if (p.point)
        put(rs.decimal);
    for (int k = p.decimals - 1; k >= 0; --k)
        *out++ = QLatin1Char(digits[k]);
    return text;
}

struct NumberPicture::Sections {
    QList<Picture> pictures; // empty sections fall back to the first
    QList<bool> own;
    bool shortcuts = true;
};

NumberPicture::NumberPicture(const QStringList& sections, bool shortcuts) : sections_(std::make_unique<Sections>())
{
    sections_->shortcuts = shortcuts;
    for (const QString& section : sections) {
        sections_->pictures.append(parse(section));
        sections_->own.append(!section.isEmpty());
    }
}

NumberPicture::~NumberPicture() = default;

QString NumberPicture::format(double value) const
{
    // The section is chosen on the value as shown, so a tiny negative never
    // shows as "-0,00" and a value that rounds to zero takes the zero section.
    const Picture& first = sections_->pictures.at(0);
    unsigned long long whole = 0;
    if (first.plain && sections_->shortcuts && wholeScaled(std::fabs(value), first.decimals, whole)) {
        int index = whole == 0 ? 2 : (value < 0 ? 1 : 0);
        if (index >= sections_->pictures.size() || !sections_->own.at(index))
            index = 0;
        if (index == 0)
            return plainText(first, whole, value < 0 && whole != 0);
    }
    const double scaled = first.percent ? value * 100.0 : value;
    const DecimalDigits shown = roundedDigits(scaled, first.decimals);

    int index = 0;
    if (shown.isZero())
        index = 2;
    else if (value < 0)
        index = 1;
    if (index >= sections_->pictures.size() || !sections_->own.at(index))
        index = 0;

    if (index == 0) {
        QString text = render(first, shown);
        if (value < 0 && !shown.isZero())
            text.prepend(QLatin1Char('-'));
        return text;
    }
    const Picture& p = sections_->pictures.at(index);
    const double v = p.percent ? value * 100.0 : value;
    return render(p, roundedDigits(v, p.decimals));
}

QString formatNumber(double value, const QStringList& sections)
{
    return NumberPicture(sections).format(value);
}

} // namespace runtime
