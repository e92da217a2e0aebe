/*
 * Lists the variables as text for display. The TAB between name and value is what variableOfLine
 * cuts at to get the name back; the heading and the rule hold none, so they yield no name.
 */
#include "estimate_tools/surveyentry/DeclaredVariables.h"

#include "estimate_tools/survey/SurveyVariables.h"

namespace surveyentry {

namespace {

// The rule under a heading: the character of code 175 of the Windows set.
const QChar kRule(0x00AF);

void addGroup(QList<VariableGroup>& groups, const QString& heading, int ruleLength,
              const std::vector<survey::SurveyVariables::Variable>& variables)
{
    VariableGroup group{heading, QString(ruleLength, kRule), {}};
    // An Empty or error value leaves nothing after the TAB.
    for (const auto& v : variables)
        if (!v.name.trimmed().isEmpty())
            group.entries << v.name + QLatin1Char('\t') + v.value.toText();
    if (!group.entries.isEmpty())
        groups << group;
}

} // namespace

QList<VariableGroup> declaredVariables(const survey::SurveyVariables& variables)
{
    QList<VariableGroup> groups;
    addGroup(groups, QStringLiteral("Variables globales"), 15, variables.globals());
    addGroup(groups, QStringLiteral("Variables locales"), 14, variables.locals());
    return groups;
}

} // namespace surveyentry
