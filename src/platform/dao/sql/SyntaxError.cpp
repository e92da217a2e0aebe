/*
 * Turns an error number into its French message and throws both as a RuntimeError. The parser's
 * fail() ends here, so the number it chose decides the text that is shown.
 */
#include "platform/dao/sql/SyntaxError.h"

#include "platform/runtime/RuntimeError.h"

namespace dao::sql {

namespace {

QString messageFor(int number, const QString& detail)
{
    // Prepared for every number, but only the operator, criteria and function messages use it. An
    // empty detail gives a pair of quotes with nothing between them.
    const QString quoted = QStringLiteral("'%1'").arg(detail);
    switch (number) {
    case kMissingOperator:
        return QStringLiteral("Erreur de syntaxe (opérateur absent) dans l'expression %1.").arg(quoted);
    // The wording equals that of kMissingOperator; the number in the exception is what still tells
    // a criteria from a query expression.
    case kCriteriaSyntax:
        return QStringLiteral("Erreur de syntaxe (opérateur absent) dans l'expression %1.").arg(quoted);
    case kUndefinedFunction:
        return QStringLiteral("Fonction %1 non définie dans l'expression.").arg(quoted);
    case kInvalidStatement:
        return QStringLiteral("Instruction SQL non valide ; 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT' ou 'UPDATE' attendu.");
    case kFromClause:
        return QStringLiteral("Erreur de syntaxe dans la clause FROM.");
    case kInsertInto:
        return QStringLiteral("Erreur de syntaxe dans l'instruction INSERT INTO.");
    case kJoinSyntax:
        return QStringLiteral("Erreur de syntaxe dans l'opération JOIN.");
    case kOrderByClause:
        return QStringLiteral("Erreur de syntaxe dans la clause ORDER BY.");
    case kTrailingCharacters:
        return QStringLiteral("Caractères trouvés après la fin de l'instruction SQL.");
    case kUpdateStatement:
        return QStringLiteral("Erreur de syntaxe dans l'instruction UPDATE.");
    case kWhereClause:
        return QStringLiteral("Erreur de syntaxe dans la clause WHERE.");
    case kCreateTable:
        return QStringLiteral("Erreur de syntaxe dans l'instruction CREATE TABLE.");
    case kFieldDefinition:
        return QStringLiteral("Erreur de syntaxe dans la définition de champ.");
    case kDropStatement:
        return QStringLiteral("Erreur de syntaxe dans l'instruction DROP TABLE ou DROP INDEX.");
    case kQueryTooComplex:
        return QStringLiteral("Requête trop complexe.");
    // Takes kSelectSyntax and also numbers without a case of their own, so a new number gets this
    // text until it is given one.
    default:
        return QStringLiteral("L'instruction SELECT contient un mot réservé ou un nom d'argument mal orthographié "
                              "ou manquant, ou la ponctuation est incorrecte.");
    }
}

} // namespace

// Does not return, so code after a call may rely on the tested condition. The number travels
// beside the message, and handlers can test it without reading the text.
void throwSyntaxError(int number, const QString& detail)
{
    throw runtime::RuntimeError(number, messageFor(number, detail));
}

} // namespace dao::sql
