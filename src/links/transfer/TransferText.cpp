/*
 * Turns texts, account codes and amounts into the character forms that transfer records are built
 * from. The functions share no state, and both amount functions drop the sign, so the caller has
 * to carry it by choosing the debit or the credit side.
 */
#include "links/transfer/TransferText.h"

#include "core/format/Arrondit.h"

#include <cmath>

namespace accountingtransfer {

QString CadreTexte(const QString& text, int width, bool rightAligned)
{
    const QString t = text.isEmpty() ? QStringLiteral(" ") : text;
    if (width <= 0)
        return QString();
    if (rightAligned)
        return t.size() >= width ? t.right(width) : t.rightJustified(width, QLatin1Char(' '));
    return t.size() >= width ? t.left(width) : t.leftJustified(width, QLatin1Char(' '));
}

QString compteSatelit(const QString& account)
{
    if (account.startsWith(QLatin1String("411")) && !account.startsWith(QLatin1String("4117")))
        return QLatin1Char('9') + account.right(5);
    if (account.startsWith(QLatin1String("401")))
        return QLatin1Char('0') + account.right(5);
    // Other accounts lose their first "000" and are then cut or filled to six: "445710000" gives
    // "445710", while "512000" shrinks to "512" and is filled back to "512000".
    QString reduced = account;
    const qsizetype zeros = reduced.indexOf(QLatin1String("000"));
    if (zeros >= 0)
        reduced.remove(zeros, 3);
    reduced = reduced.leftJustified(6, QLatin1Char('0'), true);
    for (QChar& c : reduced) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            c = QLatin1Char('0');
    }
    return reduced;
}

QString montantMasque(double amount, int decimals, int width)
{
    const double rounded = Arrondit(std::fabs(amount), decimals);
    const QString text = QString::number(rounded, 'f', std::max(decimals, 0));
    // A figure cut to fit would read as another amount, so none is given; 12.5 with two decimals
    // in width 8 gives "00012.50".
    if (text.size() > width)
        return QString();
    return text.rightJustified(width, QLatin1Char('0'));
}

QString montantSatelit(double amount)
{
    const double rounded = Arrondit(std::fabs(amount), 2);
    if (rounded == 0)
        return QString();
    return QString::number(rounded, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace accountingtransfer
