/*
 * Ranks the words of the language by where they stand in one text, a later word having the higher
 * priority. A Keywords object holds either the built-in text or one given to it, and priority()
 * searches that text directly, with no table beside it.
 */
#include "printing/language/Keywords.h"

#include <QStringList>

namespace printing::language {

QString defaultKeywordText()
{
    // Positions are priorities: never sort this list.
    static const QStringList words{
        QStringLiteral("GLOBAL"), QStringLiteral("VOIR"), QStringLiteral("LITSUIVANT"),
        QStringLiteral("LITPRECEDENT"), QStringLiteral("LITPRÉCÉDENT"), QStringLiteral("LITPREMIER"),
        QStringLiteral("LITDERNIER"), QStringLiteral("LITSUPEGAL"), QStringLiteral("LITSUPÉGAL"),
        QStringLiteral("LIT"), QStringLiteral("COMME"), QStringLiteral("PAGEDEF"), QStringLiteral("MODIFBLOC"),
        QStringLiteral("EJECTEPAGE"), QStringLiteral("EXECUTE"), QStringLiteral("EXÉCUTE"),
        QStringLiteral("SELECTIMPRIMANTE"), QStringLiteral("DEMANDER"), QStringLiteral(":="), QStringLiteral("OU"),
        QStringLiteral("ET"), QStringLiteral(">"), QStringLiteral("<"), QStringLiteral(">="), QStringLiteral("<="),
        QStringLiteral("<>"), QStringLiteral("="), QStringLiteral("&"), QStringLiteral("+"), QStringLiteral("-"),
        QStringLiteral("×"), QStringLiteral("/"), QStringLiteral("%"), QStringLiteral("^"), QStringLiteral("SIN"),
        QStringLiteral("COS"), QStringLiteral("TAN"), QStringLiteral("RAC"), QStringLiteral("ABS"),
        QStringLiteral("GAUCHE"), QStringLiteral("DROITE"), QStringLiteral("MILIEU"), QStringLiteral("MINUS"),
        QStringLiteral("MAJUS"), QStringLiteral("CAR"), QStringLiteral("LNG"), QStringLiteral("CONVERSIONDEVISE"),
        QStringLiteral("LETTRESEURO"), QStringLiteral("LETTRES"), QStringLiteral("VAL"), QStringLiteral("ARRONDI"),
        QStringLiteral("DATEADD"), QStringLiteral("DATEDIFF"), QStringLiteral("NOMBRE"), QStringLiteral("FIN"),
        QStringLiteral("DEBUT"), QStringLiteral("DÉBUT"), QStringLiteral("FORMAT"), QStringLiteral("CHANGEMENT"),
        QStringLiteral("IMPRIMER"), QStringLiteral("EVAL"), QStringLiteral("ÉVAL"), QStringLiteral("_")};
    // The outer spaces let the first and last words be found with a space on both sides, like the
    // others.
    return QLatin1Char(' ') + words.join(QLatin1Char(' ')) + QLatin1Char(' ');
}

Keywords::Keywords() : text_(defaultKeywordText()) {}

// An empty text selects the built-in list. Another text must keep the same form, upper case with
// spaces around its words, or lookups will miss them.
Keywords::Keywords(const QString& text) : text_(text.isEmpty() ? defaultKeywordText() : text) {}

int Keywords::priority(const QString& word, int depth) const
{
    if (word.isEmpty())
        return 0;
    // The added spaces make this a whole-word match, so "LIT" is not found inside "LITSUIVANT".
    const qsizetype at = text_.indexOf(QLatin1Char(' ') + word.toUpper() + QLatin1Char(' '));
    if (at < 0)
        return 0;
    // Adding 1 keeps the first word apart from the 0 of a non-keyword: in the built-in text
    // "GLOBAL" gets 1 and "VOIR" 8. A position is always below the text's length, so adding that
    // length once per level puts any keyword inside a parenthesis above all those outside it.
    return int(at + 1) + depth * int(text_.size());
}

} // namespace printing::language
