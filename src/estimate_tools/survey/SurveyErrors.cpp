/*
 * Builds the errors the survey language raises: each leaves as a runtime::RuntimeError holding a
 * number and a French text, so a single catch can show the text and hand the number back.
 */
#include "estimate_tools/survey/SurveyErrors.h"

#include "platform/runtime/RuntimeError.h"

namespace survey {

QString surveyErrorText(int number)
{
    switch (number) {
    case MissingOperand:
        return QStringLiteral("Opérande manquante.");
    case CharacterCode:
        return QStringLiteral("Fonction Car() : valeur de 0 à 255 uniquement.");
    case MultipleAssignment:
        return QStringLiteral("Affectation multiple impossible.");
    case Parentheses:
        return QStringLiteral("Parenthèses incohérentes.");
    default:
        // A number outside the four listed gives a null text: the error still carries its number
        // but shows no wording.
        return QString();
    }
}

void raiseSurveyError(int number)
{
    throw runtime::RuntimeError(number, surveyErrorText(number));
}

void raiseInvalidArgument()
{
    throw runtime::RuntimeError(5, QStringLiteral("Argument ou appel de procédure incorrect"));
}

void raiseOverflow()
{
    throw runtime::RuntimeError(6, QStringLiteral("Dépassement de capacité"));
}

void raiseIndexOutOfRange()
{
    throw runtime::RuntimeError(9, QStringLiteral("L'indice n'appartient pas à la sélection"));
}

} // namespace survey
