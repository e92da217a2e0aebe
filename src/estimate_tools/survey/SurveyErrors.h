#pragma once

#include <QString>

// The survey language's own errors and the platform errors its operators
// raise, all thrown as runtime::RuntimeError.
namespace survey {

enum SurveyError {
    MissingOperand = 4003,
    CharacterCode = 4004,
    MultipleAssignment = 4005,
    Parentheses = 4006,
};

// The French text of one of the language's own errors.
QString surveyErrorText(int number);

[[noreturn]] void raiseSurveyError(int number);
// 5: an argument the function refuses ("RAC" of a negative number).
[[noreturn]] void raiseInvalidArgument();
// 6: a result too large for a number.
[[noreturn]] void raiseOverflow();
// 9: a table index past its end (501st token, 502nd global).
[[noreturn]] void raiseIndexOutOfRange();

} // namespace survey
