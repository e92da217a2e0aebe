#include "company/preferences/PreferenceConditions.h"

#include <QStringList>

namespace preferences {

bool conditionHolds(const QString& condition, const QHash<QString, QString>& enCours,
                    const std::function<QString(const QString&)>& lire)
{
    // Split on ";" only: an empty part is the leading ";" of a name or the
    // supplied final one.
    for (const QString& pair : condition.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int equal = int(pair.indexOf(QLatin1Char('=')));
        const QString id = equal < 0 ? pair : pair.left(equal);
        const QString attendu = equal < 0 ? QString() : pair.mid(equal + 1);
        if (id.isEmpty())
            continue;
        const auto it = enCours.constFind(id);
        const QString actuel = it != enCours.constEnd() ? it.value() : (lire ? lire(id) : QString());
        if (actuel != attendu)
            return false;
    }
    return true;
}

} // namespace preferences
