#include "core/format/Dates.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"

QString FormateDateCourte(const QVariant& valeur)
{
    return runtime::Format(valeur, QStringLiteral("dd/mm/yy"));
}

QVariant ValideDate(const QVariant& valeur)
{
    // The conversion applies the two-digit window itself, and only to years
    // typed with two digits: 15/03/1925 stays in 1925.
    if (runtime::IsDate(valeur))
        return runtime::CDate(valeur).date();
    if (runtime::Format(valeur, QStringLiteral("dd/mm/yy")) == QLatin1String("29/02/00"))
        return QDate(2000, 2, 29);
    return QVariant();
}
