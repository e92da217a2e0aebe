/*
 * Converts entries to doubles, and numbers to SQL or display text.
 */
#include "core/format/Numbers.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"

double ConvertitNombre(const QVariant& value)
{
    try {
        return runtime::CDbl(value);
    } catch (const runtime::RuntimeError&) {
        // Not a number by the regional settings: read as the language reads it.
        return runtime::Val(runtime::CStr(value));
    }
}

QString FormateNombreSql(const QVariant& value)
{
    // Going through ConvertitNombre first means that even a text that is no number yields a valid
    // figure, "0".
    QString texte = runtime::CStr(ConvertitNombre(value));
    const qsizetype virgule = texte.indexOf(QLatin1Char(','));
    if (virgule >= 0)
        texte[virgule] = QLatin1Char('.');
    return texte;
}

QString FormateNombre(const QVariant& value, int decimals)
{
    // The empty middle section makes negatives follow the first one, and the last, "#", leaves
    // zero blank; 0 decimals or fewer drop the point.
    const QString format = decimals > 0
        ? QStringLiteral("#,0.") + QString(decimals, QLatin1Char('0')) + QStringLiteral(";;#")
        : QStringLiteral("#,0;;#");
    return runtime::Format(value, format);
}
