/*
 * Builds the short format texts and the label gap of journal fields, according to whether the link
 * is active.
 */
#include "links/accounting/AccountingFieldFormats.h"

#include <QStringList>

namespace accounting {

QString formatJournal(bool lienActif)
{
    return lienActif ? QStringLiteral("5;M;R;S") : QStringLiteral("5;M;S");
}

int ecartLibelleJournal(bool lienActif)
{
    return lienActif ? 150 : 50;
}

QString avecMarqueRecherche(const QString& format, bool lienActif)
{
    QStringList parts = format.split(QLatin1Char(';'));
    parts.removeIf([](const QString& p) { return p.compare(QLatin1String("R"), Qt::CaseInsensitive) == 0; });
    // Trailing empty parts would leave a gap before the mark: "5;M;r;" is cut to "5;M", then an
    // active link gives "5;M;R".
    while (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    if (lienActif)
        parts << QStringLiteral("R");
    return parts.join(QLatin1Char(';'));
}

} // namespace accounting
