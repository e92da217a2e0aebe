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

QString Format(const QVariant& value, const QString& picture)
{
    const QStringList sections = splitSections(picture);
    if (value.isNull())
        return sections.size() >= 4 ? formatLiteralSection(sections.at(3)) : QString();
    if (picture.isEmpty())
        return CStr(value);

    if (isDatePicture(sections.at(0))) {
        QDateTime dt;
        if (isDateValue(value) || IsDate(value))
            dt = CDate(value);
        else if (IsNumeric(value))
            dt = SerialToDate(CDbl(value));
        else
            return CStr(value);
        return formatDate(dt, sections.at(0));
    }

    double number = 0.0;
    if (isDateValue(value))
        number = DateToSerial(CDate(value));
    else if (IsNumeric(value))
        number = CDbl(value);
    else
        return CStr(value);
    return formatNumber(number, sections);
}

} // namespace runtime
