/*
 * Picks a line's unit and scales its quantity by the section title.
 */
#include "documents/lineimport/UnitRule.h"

namespace lineimport {

namespace {

QString metres(const QString& unite)
{
    // A unit starting with M is kept: under "FILS", 2500 "ml" becomes 2.5 "ml".
    return unite.startsWith(QLatin1Char('M'), Qt::CaseInsensitive) ? unite : QStringLiteral("M");
}

} // namespace

UnitAndQuantity applyUnitRule(const QString& titreSection, const QString& unite, double quantite)
{
    const QString t = titreSection.toUpper();
    // These titles must match entirely; the two tests below accept the word anywhere in the title.
    if (t == QLatin1String("GAINES") || t == QLatin1String("FILS") || t == QLatin1String("CONDUITS"))
        return {metres(unite), quantite / 1000};
    if (t.contains(QLatin1String("surfaces"), Qt::CaseInsensitive))
        return {QStringLiteral("M2"), quantite / 1000};
    if (t.contains(QStringLiteral("périmètres"), Qt::CaseInsensitive))
        return {metres(unite), quantite / 1000};
    return {QStringLiteral("U"), quantite};
}

} // namespace lineimport
