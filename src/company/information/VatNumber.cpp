/*
 * Derives the VAT number by text checks and arithmetic alone.
 */
#include "company/information/VatNumber.h"

namespace company {

QString numeroTvaIntracommunautaire(const QString& siret)
{
    QString digits = siret;
    digits.remove(QLatin1Char(' '));
    if (digits.size() != 14)
        return QString();
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QString();
    const QString siren = digits.left(9);
    // For SIREN 123456779 the remainder is 29, 12 + 87 = 99 and 99 mod 97 = 2, padded to "02":
    // "FR02123456779".
    const qint64 key = (12 + 3 * (siren.toLongLong() % 97)) % 97;
    return QStringLiteral("FR") + QStringLiteral("%1").arg(key, 2, 10, QLatin1Char('0')) + siren;
}

} // namespace company
