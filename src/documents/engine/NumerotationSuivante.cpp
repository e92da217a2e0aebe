/*
 * Splits a numbering into a prefix and its trailing digits, then opens a sub-level or adds one to
 * the digits. Without trailing digits there is no successor and the result is empty, except for a
 * single letter or a sub-level.
 */
#include "documents/engine/NumerotationSuivante.h"

QString NumerotationSuivante(const QString& numerotation, bool sousNiveau)
{
    const QString texte = numerotation.trimmed();
    if (texte.isEmpty())
        return QString();

    int debutChiffres = texte.size();
    while (debutChiffres > 0 && texte.at(debutChiffres - 1).isDigit())
        --debutChiffres;
    QChar separateur;
    if (debutChiffres > 0 && QStringLiteral(".,;:-_/").contains(texte.at(debutChiffres - 1)))
        separateur = texte.at(debutChiffres - 1);

    // The separator already in use is kept: "A-3" gives "A-3-1", while "4" has none and gives
    // "4.1".
    if (sousNiveau)
        return texte + (separateur.isNull() ? QLatin1Char('.') : separateur) + QLatin1Char('1');

    if (texte.size() == 1) {
        const QChar c = texte.at(0);
        // Z and z are excluded, so they fall through to the empty result.
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Y')) || (c >= QLatin1Char('a') && c <= QLatin1Char('y')))
            return QString(QChar(c.unicode() + 1));
    }
    const QString chiffres = texte.mid(debutChiffres);
    if (chiffres.isEmpty())
        return QString();
    // Long runs of digits would overflow an integer; add one by hand.
    QString suivant = chiffres;
    int i = suivant.size() - 1;
    // Carries through the nines: "199" becomes "200", while "99" becomes "00" and needs the 1 put
    // in front.
    while (i >= 0 && suivant.at(i) == QLatin1Char('9'))
        suivant[i--] = QLatin1Char('0');
    if (i < 0)
        suivant.prepend(QLatin1Char('1'));
    else
        suivant[i] = QChar(suivant.at(i).unicode() + 1);
    // Leading zeros are dropped, so "A-009" gives "A-10".
    while (suivant.size() > 1 && suivant.startsWith(QLatin1Char('0')))
        suivant.remove(0, 1);
    return texte.left(debutChiffres) + suivant;
}
