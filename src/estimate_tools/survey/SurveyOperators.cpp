/*
 * Defines the words the survey language treats as operators and functions, and gives each a rank.
 * The order of the keyword text is the order of precedence: a word further to the right ranks
 * higher and is applied sooner, so "×" goes before "+" in a calculation. A word without a rank is
 * read as an operand.
 */
#include "estimate_tools/survey/SurveyOperators.h"

namespace survey {

QString standardKeywords()
{
    // The blanks at both ends are needed, as setText looks each word up with a blank on either
    // side. Moving a word changes its precedence.
    return QStringLiteral(" GLOBAL VOIR COMME GAUCHE DROITE MILIEU MAJUS CAR LNG")
        + QStringLiteral(" := OU ET > < >= <= <> = & + - × / % ^ ARRONDI SIN COS TAN RAC ")
        + QStringLiteral("FORMAT ");
}

Op operatorOf(const QString& upperWord)
{
    static const QHash<QString, Op> ops = {
        {QStringLiteral("GLOBAL"), Op::Global},   {QStringLiteral("VOIR"), Op::Voir},
        {QStringLiteral("COMME"), Op::Comme},     {QStringLiteral("GAUCHE"), Op::Gauche},
        {QStringLiteral("DROITE"), Op::Droite},   {QStringLiteral("MILIEU"), Op::Milieu},
        {QStringLiteral("MAJUS"), Op::Majus},     {QStringLiteral("CAR"), Op::Car},
        {QStringLiteral("LNG"), Op::Lng},         {QStringLiteral(":="), Op::Assign},
        {QStringLiteral("OU"), Op::Ou},           {QStringLiteral("ET"), Op::Et},
        {QStringLiteral(">"), Op::Greater},       {QStringLiteral("<"), Op::Less},
        {QStringLiteral(">="), Op::GreaterEqual}, {QStringLiteral("<="), Op::LessEqual},
        {QStringLiteral("<>"), Op::NotEqual},     {QStringLiteral("="), Op::Equal},
        {QStringLiteral("&"), Op::Concat},        {QStringLiteral("+"), Op::Plus},
        {QStringLiteral("-"), Op::Minus},         {QStringLiteral("×"), Op::Times},
        {QStringLiteral("/"), Op::Divide},        {QStringLiteral("%"), Op::Percent},
        {QStringLiteral("^"), Op::Power},         {QStringLiteral("ARRONDI"), Op::Arrondi},
        {QStringLiteral("SIN"), Op::Sin},         {QStringLiteral("COS"), Op::Cos},
        {QStringLiteral("TAN"), Op::Tan},         {QStringLiteral("RAC"), Op::Rac},
        {QStringLiteral("FORMAT"), Op::Format},
    };
    return ops.value(upperWord, Op::None);
}

void KeywordRanks::setText(const QString& keywords)
{
    text_ = keywords;
    ranks_.clear();
    // Only words the language knows rank: a keyword text given by the caller
    // may hold others, which stay operands.
    const QStringList words = keywords.split(u' ', Qt::SkipEmptyParts);
    for (const QString& w : words) {
        const QString upper = w.toUpper();
        if (operatorOf(upper) == Op::None || ranks_.contains(upper))
            continue;
        // In the standard text " GLOBAL" fills positions 0 to 6, so VOIR has index 7 and rank 8. A
        // word lacking the blank on one side is not found and gets rank 0, like an operand.
        ranks_.insert(upper, int(keywords.toUpper().indexOf(u' ' + upper + u' ')) + 1);
    }
}

} // namespace survey
