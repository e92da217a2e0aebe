#pragma once

#include <QHash>
#include <QString>

#include <functional>

// The condition of a preference item: pairs "A=x;B=y;" that hold when every
// item named has the value given.
namespace preferences {

// The values being edited, by identifier; an identifier not there is read
// through `lire` (the stored preference).
bool conditionHolds(const QString& condition, const QHash<QString, QString>& enCours,
                    const std::function<QString(const QString&)>& lire);

} // namespace preferences
