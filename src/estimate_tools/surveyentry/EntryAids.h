#pragma once

#include <QString>

// What typing in a survey zone does beyond plain text: the multiplication
// sign, the search of values still to be found, the insertion of a variable.
namespace surveyentry {

// "*" typed at the caret becomes "×" outside a quoted text of the caret's
// line; at the very start of the zone it stays "*".
bool starBecomesTimes(const QString& text, int caret);

// The position of the next "?" from the caret, going round to the start of
// the zone once; -1 when the zone holds none.
int nextUnknown(const QString& text, int caret);

// The text a chosen variable puts at the caret: a blank before it unless
// the caret starts the zone or follows a line break, a TAB or a blank, and
// a blank after it.
QString variableInsertion(const QString& text, int caret, const QString& name);

// The variable a line of the variables list names: the text before its
// TAB, trimmed; empty for a line without TAB (a heading).
QString variableOfLine(const QString& line);

} // namespace surveyentry
