/*
 * Turns error codes into the French texts shown to the user and throws them as LanguageError.
 * raise() composes the text before throwing, so whoever catches the error needs neither the code
 * table nor the names; errorMessage() then joins such a text to the statement concerned.
 */
#include "printing/language/LanguageErrors.h"

namespace printing::language {

namespace {

QString quoted(const QString& s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

} // namespace

// `name` fills the texts about a variable or a relation, and `other` serves kErrorNoRelation
// alone. The remaining listed codes ignore both.
QString errorText(int code, const QString& name, const QString& other)
{
    switch (code) {
    case kErrorCondition:
        return QStringLiteral("Structure ") + quoted(QStringLiteral("Si..Alors..Sinon.."))
               + QStringLiteral(" incorrecte.");
    case kErrorLoop:
        return QStringLiteral("Structure ") + quoted(QStringLiteral("Faire/Pour chaque...Boucler"))
               + QStringLiteral(" incorrecte.");
    case kErrorUndefined:
        return QStringLiteral("Variable ") + quoted(name) + QStringLiteral(" non définie.");
    case kErrorNotAList:
        return QStringLiteral("La variable ") + quoted(name) + QStringLiteral(" n'est pas une liste de données.");
    case kErrorNoRelation:
        return QStringLiteral("Il n'existe pas de liaison entre ") + quoted(name) + QStringLiteral(" et la liste ")
               + quoted(other);
    case kErrorNoCurrentList:
        return QStringLiteral("Il n'existe pas de liste courante.");
    case kErrorCharacter:
        return QStringLiteral("Fonction Car() : valeur de 0 à 255 uniquement.");
    case kErrorMissingOperand:
        return QStringLiteral("Opérande manquante.");
    default:
        // A code without a text of its own uses `name` as the whole message, so the caller can
        // pass a ready text there.
        return name;
    }
}

void raise(int code, const QString& name, const QString& other)
{
    throw LanguageError{code, errorText(code, name, other)};
}

QString errorMessage(const QString& text, const QString& statement)
{
    return QStringLiteral("!#") + text + QStringLiteral("@Problème ligne :") + QStringLiteral("@  ") + statement;
}

} // namespace printing::language
