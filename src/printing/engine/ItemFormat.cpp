// How a heading or object-field item's value is made ready to print.
#include "printing/engine/ItemValues.h"

#include "company/format/ValueFormat.h"
#include "company/settings/DecimalSettings.h"
#include "platform/runtime/Conversions.h"
#include "printing/engine/PictureFile.h"
#include "printing/engine/PrintEngine.h"
#include "printing/engine/ValueMarkers.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace printing {

namespace {

// A heading's format: a width, then "." and a letter naming one of the
// company's decimals settings.
struct HeadingWidth {
    int width = 0;
    int decimals = 0;
    bool point = false;
};

// Splits the format at its first point: with a setting worth 2 decimals, "10." and its letter give
// width 10, decimals 2 and point true. Without a point the whole text is the width and decimals
// stay 0.
HeadingWidth headingWidth(const Heading& heading)
{
    HeadingWidth w;
    const QString f = heading.format.trimmed();
    const qsizetype dot = f.indexOf(QLatin1Char('.'));
    w.point = dot >= 0;
    w.width = int(runtime::Val(w.point ? f.left(dot) : f));
    if (w.point)
        w.decimals = NombreDecimales(f.mid(dot + 1).trimmed());
    return w;
}

bool isCode(const QString& format, const char* code)
{
    return format.trimmed().compare(QLatin1String(code), Qt::CaseInsensitive) == 0;
}

const Heading* headingOf(const PrintEngine& engine, const LayoutItem& item)
{
    for (const Heading& h : engine.editionType().headings)
        if (h.number == item.heading)
            return &h;
    return nullptr;
}

// With a euro rate set, numeric values are divided by it (10 at a rate of 2 gives 5) and others
// pass unchanged. Without a rate the calling form is asked, by heading number and value or by list
// name and expression; a null or empty answer keeps the value as it was.
QVariant currencyStep(PrintEngine& engine, const LayoutItem& item, const QVariant& value)
{
    if (engine.euroRate() != 0)
        return runtime::IsNumeric(value) ? QVariant(runtime::CDbl(value) / engine.euroRate()) : value;
    const QVariant answer = item.kind == kItemHeading
        ? engine.callForm(kCallHeadingCurrency, {item.heading, value})
        : engine.callForm(kCallListCurrency, {item.name, item.expression});
    return answer.isNull() || answer.toString().isEmpty() ? value : answer;
}

} // namespace

QVariant headingDummy(const Heading& heading)
{
    const HeadingWidth w = headingWidth(heading);
    switch (heading.type.toUpper().unicode()) {
    case 'I': return QStringLiteral("< IMAGE >");
    // The largest number that fits: width 3 and 2 decimals give (10^5 - 1) / 10^2 = 999.99.
    case 'N': return (std::pow(10.0, w.width + w.decimals) - 1) / std::pow(10.0, w.decimals);
    case 'D': return QDate::currentDate();
    // One X more stands for the point itself: width 3 and 2 decimals give six.
    default: return QString(w.point ? w.width + 1 + w.decimals : w.width, QLatin1Char('X'));
    }
}

// Cuts the decimals in each ";" section of the default formats down to the heading's own number.
// With 2 decimals "0.000 F" becomes "0.00 F"; with 0 the point goes too, giving "0 F".
// Placeholders are never added, so "0.0" stays as it is with 2 decimals.
QString headingDefaultFormat(const Heading& heading)
{
    const int decimals = headingWidth(heading).decimals;
    QStringList formats = heading.defaultFormats.split(QLatin1Char(';'));
    for (QString& f : formats) {
        const qsizetype dot = f.indexOf(QLatin1Char('.'));
        if (dot < 0)
            continue;
        // The decimals placeholders follow the point; what comes after them stays.
        qsizetype end = dot + 1;
        while (end < f.size() && (f.at(end) == QLatin1Char('0') || f.at(end) == QLatin1Char('#')))
            ++end;
        const QString kept = f.mid(dot + 1, std::min<qsizetype>(decimals, end - dot - 1));
        f = f.left(dot) + (kept.isEmpty() ? QString() : QLatin1Char('.') + kept) + f.mid(end);
    }
    return formats.join(QLatin1Char(';'));
}

// Works in a fixed order: the value is settled first (dummy or currency), then the format is
// chosen, then a trailing correction is split off it, and last the value is printed through what
// remains. In a trial edition a heading's raw value is ignored for its dummy. Items flagged as
// statistics skip the currency step.
QString ItemValueResolver::formatItem(PrintEngine& engine, int i, const QVariant& raw)
{
    const LayoutItem& item = engine.layout().items[i];
    const Heading* heading = item.kind == kItemHeading ? headingOf(engine, item) : nullptr;
    QVariant value = raw;
    if (engine.edition().Essai && heading)
        value = headingDummy(*heading);
    else if (item.currency && !(item.valueFlags & kStatistics))
        value = currencyStep(engine, item, value);

    // An explicit format wins over the heading's defaults, which serve only when the item has
    // none; {AUTO} leaves the choice to the calling form.
    QString format = item.format;
    if (isCode(format, "{AUTO}"))
        format = item.kind == kItemObjectField
            ? engine.callForm(kCallAutoFormat, {item.name, item.expression}).toString()
            : engine.callForm(kCallAutoFormat, {QString(), item.heading}).toString();
    else if (format.isEmpty() && heading)
        format = headingDefaultFormat(*heading);

    QString prefix;
    static const QRegularExpression kCorrection(QStringLiteral("^(.*) (\\d+)$"));
    // Most formats hold no blank: the match is left to those that do.
    const bool mayCorrect = format.contains(QLatin1Char(' '));
    if (const QRegularExpressionMatch m = mayCorrect ? kCorrection.match(format) : QRegularExpressionMatch();
        m.hasMatch()) {
        // A last blank followed by digits is a character code, not part of the format: "0.00 65"
        // prints through "0.00" and puts the marker and "A" in front.
        format = m.captured(1);
        prefix = correctionMarker() + QChar(m.captured(2).toInt());
    }
    // Named whole while the company that prints is open: an archived
    // edition replayed under another company still shows this one's picture.
    if (isCode(format, "{FICHIER IMAGE}"))
        return imageMarker() + pictureFile(runtime::CStr(value));
    return prefix + engine.formats().apply(value, format);
}

} // namespace printing
