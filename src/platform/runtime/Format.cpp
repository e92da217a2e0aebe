/*
 * Shows a value by a picture, sending it to the date or the number formatter. The constructor
 * splits the picture into sections and decides from the first one which kind it is; apply then
 * uses that choice for any number of values. Values that fit neither kind fall back to the
 * ordinary text conversion.
 */
#include "platform/runtime/Format.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/DatePicture.h"
#include "platform/runtime/NumberPicture.h"

namespace runtime {

namespace {

// Splits on ";" outside quotes and escapes.
QStringList splitSections(const QString& picture)
{
    QStringList sections;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < picture.size(); ++i) {
        const QChar c = picture.at(i);
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        // The backslash stays in the section, as quotes do: the formatters resolve them later and
        // must still see which characters are literal.
        if (!quoted && c == QLatin1Char('\\') && i + 1 < picture.size()) {
            current += c;
            current += picture.at(++i);
            continue;
        }
        if (!quoted && c == QLatin1Char(';')) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    // Added even when empty, so there is at least one section and at(0) holds for an empty
    // picture. "0;;#" gives "0", "" and "#".
    sections << current;
    return sections;
}

bool isDatePicture(const QString& section)
{
    bool quoted = false;
    bool dateToken = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        // One digit placeholder outside quotes settles it as a number picture, whatever letters
        // stand around it: "0 h" is a number.
        if (c == QLatin1Char('0') || c == QLatin1Char('#'))
            return false;
        if (QStringLiteral("dmyhnsDMYHNS").contains(c))
            dateToken = true;
    }
    return dateToken;
}

bool isDateValue(const QVariant& v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

} // namespace

// date_ is computed from sections_, so the members must stay declared in this order.
FormatPicture::FormatPicture(const QString& picture)
    : picture_(picture), sections_(splitSections(picture)), date_(isDatePicture(sections_.at(0)))
{
    if (!picture.isEmpty() && !date_)
        number_ = std::make_unique<NumberPicture>(sections_);
}

// Defined here, where NumberPicture is complete; the header only declares it, and unique_ptr needs
// the full type to delete it.
FormatPicture::~FormatPicture() = default;

QString FormatPicture::apply(const QVariant& value) const
{
    // A stored double (never null) goes straight to its number picture.
    if (number_ && value.typeId() == QMetaType::Double)
        return number_->format(value.toDouble());
    // Tested before the kind of picture, so a fourth section serves Null for date pictures too.
    if (value.isNull())
        return sections_.size() >= 4 ? formatLiteralSection(sections_.at(3)) : QString();
    if (picture_.isEmpty())
        return CStr(value);

    if (date_) {
        QDateTime dt;
        // The date reading is tried first; only a value that is no date is taken as a day number.
        if (isDateValue(value) || IsDate(value))
            dt = CDate(value);
        else if (IsNumeric(value))
            dt = SerialToDate(CDbl(value));
        else
            return CStr(value);
        return formatDate(dt, sections_.at(0));
    }

    double number = 0.0;
    switch (value.typeId()) {
    // Stored numbers need not go through the reading of a text.
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::SChar:
        number = value.toDouble();
        break;
    default:
        if (isDateValue(value))
            number = DateToSerial(CDate(value));
        else if (IsNumeric(value))
            number = CDbl(value);
        else
            return CStr(value);
    }
    // number_ is set here: the empty picture and date pictures, the two cases without one, have
    // already returned.
    return number_->format(number);
}

QString Format(const QVariant& value, const QString& picture)
{
    return FormatPicture(picture).apply(value);
}

} // namespace runtime
