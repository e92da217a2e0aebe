/*
 * Turns a type string into the full set of texts, table name and numbers that the family forms use
 * for that kind. Both sets are filled by position, so their values must stay in the order of the
 * struct's fields; two numbers swapped would still compile.
 */
#include "library/families/GenreFamille.h"

bool estFamilleOuvrage(const QString& type)
{
    // Blanks and case are ignored: " o " is a work family. Any other text, even an empty one,
    // falls back to article families.
    const QString t = type.trimmed().toUpper();
    return t == QLatin1String("FAMOUV") || t == QLatin1String("O");
}

GenreFamille genreFamille(const QString& type)
{
    if (estFamilleOuvrage(type))
        return {QStringLiteral("FAMOUV"),
                QStringLiteral("FAMART"),
                QStringLiteral("FamilleOuvrage"),
                QStringLiteral("Famille Ouvrage"),
                QStringLiteral("Familles Ouvrages"),
                QStringLiteral("&Fam. Art.;F3"),
                QStringLiteral("!#Aucune famille article existante !@Pas de recherche possible."),
                QStringLiteral("LISTFAMOUV"),
                106,
                840,
                804,
                10,
                11,
                12};
    return {QStringLiteral("FAMART"),
            QStringLiteral("FAMOUV"),
            QStringLiteral("FamilleArticle"),
            QStringLiteral("Famille Article"),
            QStringLiteral("Familles Articles"),
            QStringLiteral("&Fam. Ouvr.;F3"),
            QStringLiteral("!#Aucune famille ouvrage existante !@Pas de recherche possible."),
            QStringLiteral("LISTFAMART"),
            105,
            591,
            803,
            7,
            8,
            9};
}
