#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace survey {
class SurveyVariables;
}

namespace surveyentry {

// One group of the variables window: its heading, the rule under it and
// its variables as "name TAB value", to be shown sorted.
struct VariableGroup {
    QString heading;
    QString rule;
    QStringList entries;
};

// The globals, then the locals, each group only when it holds a variable
// with a name that is not blank.
QList<VariableGroup> declaredVariables(const survey::SurveyVariables& variables);

} // namespace surveyentry
