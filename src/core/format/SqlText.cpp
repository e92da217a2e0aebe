#include "core/format/SqlText.h"

QString sqlText(const QString& texte)
{
    QString doubled = texte;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}
