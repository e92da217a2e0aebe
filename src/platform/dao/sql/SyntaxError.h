#pragma once

#include <QString>

namespace dao::sql {

// The engine's numbers for SQL texts it cannot read.
enum SyntaxErrorNumber {
    kMissingOperator = 3075,    // in a query expression
    kCriteriaSyntax = 3077,     // in a FindFirst criteria or a filter
    kUndefinedFunction = 3085,
    kInvalidStatement = 3129,
    kFromClause = 3131,
    kInsertInto = 3134,
    kJoinSyntax = 3135,
    kOrderByClause = 3138,
    kSelectSyntax = 3141,
    kTrailingCharacters = 3142,
    kUpdateStatement = 3144,
    kWhereClause = 3145,
    kCreateTable = 3290,
    kFieldDefinition = 3292,
    kDropStatement = 3295,
    kQueryTooComplex = 3360,    // nesting or operator chains past what is read safely
};

// Throws runtime::RuntimeError with the number and the engine's French text;
// `detail` names the expression or word at fault when the text has a place
// for it.
[[noreturn]] void throwSyntaxError(int number, const QString& detail = QString());

} // namespace dao::sql
