/*
 * Checks the text typed for a query parameter, converts it for the query, and remembers it by
 * upper-cased name in one table shared for the whole run. The check and the conversion both trim
 * dates and numbers, so the text that passes is the text converted. The width calculation stands
 * apart and works on the field's format, not on typed text.
 */
#include "lists/sql/ParamQueryValues.h"

#include "core/format/Dates.h"
#include "core/format/Numbers.h"
#include "platform/runtime/Conversions.h"

#include <QHash>
#include <algorithm>
#include <QStringList>

namespace lists {

namespace {

constexpr int kDate = 8;
constexpr int kText = 10;
constexpr int kMaxWidth = 130;

QHash<QString, QString>& lastValues()
{
    static QHash<QString, QString> values;
    return values;
}

} // namespace

// Text is never refused and a blank number passes; a date is handed to ValideDate even when blank.
QString parameterTypeError(int type, const QString& caption, const QString& text)
{
    const QString quoted = QLatin1Char('"') + caption + QLatin1Char('"');
    if (type == kDate) {
        if (ValideDate(text.trimmed()).isNull())
            return QStringLiteral("!#Le paramètre ") + quoted + QStringLiteral(" doit être de type Date.");
    } else if (type != kText && !text.trimmed().isEmpty() && !runtime::IsNumeric(text.trimmed())) {
        return QStringLiteral("!#Le paramètre ") + quoted + QStringLiteral(" doit être de type Numérique.");
    }
    return {};
}

QVariant parameterValue(int type, const QString& text)
{
    if (type == kText)
        return text;
    if (type == kDate)
        return ValideDate(text.trimmed());
    return ConvertitNombre(text.trimmed());
}

QString lastParameterValue(const QString& name)
{
    return lastValues().value(name.toUpper());
}

void keepParameterValue(const QString& name, const QString& text)
{
    lastValues().insert(name.toUpper(), text);
}

void forgetParameterValues()
{
    lastValues().clear();
}

// The type here is the edit field's code (0 to 4), not the 8 and 10 used above. A choice takes its
// widest format part; types other than 3 and 4 read the first positive number as a count of
// letters. With 7 per letter, "10;2" gives 70 + 5 = 75, and "20" gives 145, cut to 130.
int CalcLargeur(int type, const QString& format, const std::function<int(const QString&)>& measure)
{
    int width = 0;
    if (type != 4) {
        const QStringList parts = format.split(QLatin1Char(';'));
        if (type == 3) {
            for (const QString& part : parts)
                width = std::max(width, measure(part));
        } else {
            for (const QString& part : parts) {
                bool ok = false;
                const double n = part.trimmed().toDouble(&ok);
                if (ok && n > 0) {
                    width = measure(QString(int(n), QLatin1Char('A')));
                    break;
                }
            }
        }
    }
    if (width == 0 && type == 2)
        width = measure(QStringLiteral("01/01/80 "));
    else if (width == 0 && type == 4)
        width = measure(QStringLiteral("41ABCDEFG"));
    // Zero leaves before the margin is added, so it keeps meaning that no width is known.
    if (width == 0)
        return 0;
    return std::min(width + 5, kMaxWidth);
}

} // namespace lists
