/*
 * Works out, from a zone's text and the caret, what a keystroke or a choice should insert or where
 * to go next, and leaves the edit itself to the caller.
 */
#include "estimate_tools/surveyentry/EntryAids.h"

namespace surveyentry {

bool starBecomesTimes(const QString& text, int caret)
{
    // At caret 0 the search below would start from -1, which Qt takes as the last character.
    if (caret <= 0)
        return false;
    const int lineStart = int(text.lastIndexOf(QLatin1Char('\n'), caret - 1)) + 1;
    const qsizetype quotes = QStringView(text).mid(lineStart, caret - lineStart).count(QLatin1Char('"'));
    return quotes % 2 == 0;
}

int nextUnknown(const QString& text, int caret)
{
    const int from = qBound(0, caret, int(text.size()));
    int found = int(text.indexOf(QLatin1Char('?'), from));
    // Only the part before the caret is left to search; a "?" right at the caret was already found
    // above.
    if (found < 0)
        found = int(text.left(from).indexOf(QLatin1Char('?')));
    return found;
}

QString variableInsertion(const QString& text, int caret, const QString& name)
{
    const int at = qBound(0, caret, int(text.size()));
    const bool separated = at == 0 || text.at(at - 1) == QLatin1Char('\n') || text.at(at - 1) == QLatin1Char('\r')
        || text.at(at - 1) == QLatin1Char('\t') || text.at(at - 1) == QLatin1Char(' ');
    return (separated ? QString() : QStringLiteral(" ")) + name + QLatin1Char(' ');
}

QString variableOfLine(const QString& line)
{
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    return tab < 0 ? QString() : line.left(tab).trimmed();
}

} // namespace surveyentry
