#pragma once

#include <QString>

// The errors of a run. A LanguageError is told once, at the boundary of the
// run, with the statement that raised it; a ReportedFailure was told
// already and only ends the runs it crosses.
namespace printing::language {

enum ErrorCode : int {
    kErrorCondition = 4000,
    kErrorLoop = 4002,
    kErrorUndefined = 4003,
    kErrorNotAList = 4004,
    kErrorNoRelation = 4005,
    kErrorNoCurrentList = 4006,
    kErrorCharacter = 4007,
    kErrorMissingOperand = 4008,
};

struct LanguageError {
    int code = 0;
    QString text;
};

struct ReportedFailure {};

// The text of a language error; `name` for those that name a variable,
// a table or a list.
QString errorText(int code, const QString& name = QString(), const QString& other = QString());
[[noreturn]] void raise(int code, const QString& name = QString(), const QString& other = QString());

// "!#" + text + "@Problème ligne :" + "@  " + the statement.
QString errorMessage(const QString& text, const QString& statement);

} // namespace printing::language
