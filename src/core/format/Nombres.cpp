/*
 * Reads entered values as numbers and writes them for SQL or for display.
 */
#include "core/format/Nombres.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"

double ConvertitNombre(const QVariant& valeur)
{
    try {
        return runtime::CDbl(valeur);
    } catch (const runtime::RuntimeError&) {
        // Not a number by the regional settings: read as the language reads it.
        return runtime::Val(runtime::CStr(valeur));
    }
}

QString FormateNombreSql(const QVariant& valeur)
{
    // CStr may write a decimal comma, which SQL would take for a separator.
    QString texte = runtime::CStr(ConvertitNombre(valeur));
    const qsizetype virgule = texte.indexOf(QLatin1Char(','));
    if (virgule >= 0)
        texte[virgule] = QLatin1Char('.');
    return texte;
}

QString FormateNombre(const QVariant& valeur, int decimales)
{
    // The sections are positive, negative and zero: two decimals give "#,0.00;;#", where the empty
    // one reuses the first and "#" prints nothing for zero.
    const QString format = decimales > 0
        ? QStringLiteral("#,0.") + QString(decimales, QLatin1Char('0')) + QStringLiteral(";;#")
        : QStringLiteral("#,0;;#");
    return runtime::Format(valeur, format);
}
