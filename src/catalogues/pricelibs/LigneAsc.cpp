/*
 * Turns the raw text of the Batiprix files into fields, numbers, lot numbers and family codes,
 * with no state kept between calls.
 */
#include "catalogues/pricelibs/LigneAsc.h"

#include "library/families/CodesFamille.h"
#include "platform/runtime/Conversions.h"

namespace pricelibs {

QStringList DecoupeLigneAsc(const QString& ligne)
{
    // The line "A","B" loses its first quote and gains a comma and a quote, so the split yields A,
    // B and an empty tail.
    QStringList fields = (ligne.mid(1) + QStringLiteral(",\"")).split(QStringLiteral("\",\""));
    // What follows the last separator is the quote-comma just appended.
    fields.removeLast();
    return fields;
}

double NombreAsc(const QString& texte)
{
    QString t = texte.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return runtime::Val(t);
}

QString NumeroLot(int lot)
{
    return QStringLiteral("%1").arg(lot, 2, 10, QLatin1Char('0'));
}

QString FamilleBatiprix(const QString& code)
{
    QString c = code.trimmed();
    // A code of zeros only, such as "0000", ends up empty and so gives no pairs.
    while (c.endsWith(QLatin1String("00")))
        c.chop(2);
    QStringList pairs;
    for (int i = 0; i < c.size(); i += 2)
        pairs << c.mid(i, 2);
    if (pairs.isEmpty())
        return QString();
    return NettoieCode(pairs.join(QLatin1Char('.')));
}

} // namespace pricelibs
