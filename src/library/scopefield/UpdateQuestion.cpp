#include "library/scopefield/UpdateQuestion.h"

QString updateQuestion(const PorteeMaj& scope, const QString& noun)
{
    QString question = QStringLiteral("?#Confirmez-vous la mise à jour");
    switch (scope.genre) {
    case PorteeMaj::Selection:
        return question + QStringLiteral("@des %1s sélectionnés ?").arg(noun);
    case PorteeMaj::Tous:
        return question + QStringLiteral("@de tous les %1s ?").arg(noun);
    case PorteeMaj::Code:
        break;
    }
    return question + QStringLiteral("@de l'%1 '").arg(noun) + scope.code + QStringLiteral("' ?");
}
