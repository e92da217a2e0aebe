/*
 * Keeps the company's decimal counts with the display formats derived from them, and translates
 * format markers using those counts. Changes go through setDecimalSettings, which also passes the
 * counts to the entry fields and the document settings so that the three copies agree.
 */
#include "company/settings/DecimalSettings.h"

#include "core/settings/DocumentSettings.h"
#include "platform/entry/CompanyDecimals.h"

#include <QHash>

#include <functional>

namespace {

DecimalSettings& decimals()
{
    static DecimalSettings d;
    return d;
}


// The marker kinds in the order they are looked for.
constexpr const char* kMarkers[] = {".Q", ".P", ".T"};

} // namespace

const DecimalSettings& decimalSettings()
{
    return decimals();
}

void setDecimalSettings(int quantityDecimals, int unitPriceDecimals, int total)
{
    // Counts are bounded before anything is derived from them: 6, -1 and 2 become 4, 0 and 2,
    // giving "#,0.0000;;#", "#,0;;#" and "#,0.00;;#".
    DecimalSettings& d = decimals();
    d.quantityDecimals = qBound(0, quantityDecimals, 4);
    d.unitPriceDecimals = qMax(0, unitPriceDecimals);
    d.total = qMax(0, total);
    d.quantityFormat = decimalDisplayFormat(d.quantityDecimals);
    d.unitPriceFormat = decimalDisplayFormat(d.unitPriceDecimals);
    d.formatTotal = decimalDisplayFormat(d.total);

    // The order here is unit price, quantity, total, unlike this function's parameters.
    entry::setCompanyDecimals({d.unitPriceDecimals, d.quantityDecimals, d.total});
    DocumentSettings& doc = documentSettings();
    doc.DecQte = d.quantityDecimals;
    doc.DecPU = d.unitPriceDecimals;
    doc.DecPTot = d.total;
}

QString decimalDisplayFormat(int decimales)
{
    // Zero needs its own form, or the decimal point would stay with no digit after it.
    if (decimales <= 0)
        return QStringLiteral("#,0;;#");
    return QStringLiteral("#,0.") + QString(decimales, QLatin1Char('0')) + QStringLiteral(";;#");
}

qint16 NombreDecimales(const QVariant& lettre)
{
    const QString l = lettre.toString();
    if (l == QLatin1String("Q") || l == QLatin1String("q"))
        return qint16(decimals().quantityDecimals);
    if (l == QLatin1String("P") || l == QLatin1String("p"))
        return qint16(decimals().unitPriceDecimals);
    if (l == QLatin1String("T") || l == QLatin1String("t") || l == QLatin1String("X") || l == QLatin1String("x"))
        return qint16(decimals().total);
    return 0;
}

QString TraduitDecimalesFormat(const QString& format, std::optional<int> decimales)
{
    // Only one marker is replaced, chosen by kind and not by position: with 2 quantity decimals,
    // "A.P B.Q" becomes "A.P B.2".
    for (const char* marker : kMarkers) {
        const qsizetype at = format.indexOf(QLatin1String(marker));
        if (at < 0)
            continue;
        const int count = decimales ? *decimales : NombreDecimales(QString(QLatin1Char(marker[1])));
        QString result = format;
        result.replace(at, 2, QLatin1Char('.') + QString::number(count));
        return result;
    }
    return format;
}
