/*
 * Loads the labour window's settings from the company parameters and saves the period type and
 * rubric count; the view is only read here, so writeLabourSettings leaves it as it stands.
 */
#include "jobs/labour/LabourSettings.h"

#include "core/settings/Parametres.h"

namespace labour {

namespace {
const QString kSection = QStringLiteral("SuiviMo");
}

LabourSettings readLabourSettings()
{
    LabourSettings s;
    s.view = LitParametreDossier(kSection, QStringLiteral("TypeSaisie")).trimmed().toUpper() == QLatin1String("SALARI")
                 ? QStringLiteral("SALARI")
                 : QStringLiteral("SUIVI");
    // Trimmed and upper-cased first, so a stored " s " counts as S and isn't reset to J.
    const QString type = LitParametreDossier(kSection, QStringLiteral("TypePeriode")).trimmed().toUpper();
    if (type == QLatin1String("J") || type == QLatin1String("S") || type == QLatin1String("M")) {
        s.periodType = type.at(0);
    } else {
        s.periodType = QLatin1Char('J');
        EcritParametreDossier(kSection, QStringLiteral("TypePeriode"), QStringLiteral("J"));
    }
    // Empty or non-numeric text gives 0.
    s.rubricCount = LitParametreDossier(kSection, QStringLiteral("NbrRubrique")).toInt();
    return s;
}

void writeLabourSettings(QChar periodType, int rubricCount)
{
    EcritParametreDossier(kSection, QStringLiteral("TypePeriode"), QString(periodType));
    EcritParametreDossier(kSection, QStringLiteral("NbrRubrique"), rubricCount);
}

} // namespace labour
