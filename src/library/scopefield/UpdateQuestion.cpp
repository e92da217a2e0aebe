/*
 * Words the confirmation question of a bulk update according to the genre of its scope.
 */
#include "library/scopefield/UpdateQuestion.h"

QString updateQuestion(const GlobalUpdateScope& scope, const QString& noun)
{
    QString question = QStringLiteral("?#Confirmez-vous la mise à jour");
    switch (scope.genre) {
    case GlobalUpdateScope::Selection:
        return question + QStringLiteral("@des %1s sélectionnés ?").arg(noun);
    case GlobalUpdateScope::Tous:
        return question + QStringLiteral("@de tous les %1s ?").arg(noun);
    case GlobalUpdateScope::Code:
        break;
    }
    // For the noun "article" and the code A1, the ending reads "de l'article 'A1' ?".
    return question + QStringLiteral("@de l'%1 '").arg(noun) + scope.code + QStringLiteral("' ?");
}
