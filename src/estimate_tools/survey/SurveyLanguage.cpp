/*
 * Evaluates a survey text by cutting it into statements and running them in order against one
 * shared set of variables, so a later statement sees what an earlier one assigned. The value of
 * the last statement run is the result; a RuntimeError raised on the way ends the evaluation and
 * comes back as an error value.
 */
#include "estimate_tools/survey/SurveyLanguage.h"

#include "core/messages/AfficheMessage.h"
#include "estimate_tools/survey/SurveyStatement.h"
#include "estimate_tools/survey/SurveyText.h"
#include "platform/runtime/RuntimeError.h"

#include <memory>

namespace survey {

SurveyLanguage::SurveyLanguage() = default;

void SurveyLanguage::InitFormules(bool initLoc, bool initGlob, const std::optional<QString>& oper)
{
    keywords_.setText(oper.value_or(standardKeywords()));
    if (initLoc)
        variables_.clearLocals();
    if (initGlob)
        variables_.clearGlobals();
    // PI lives among the variables, so it has to be set after the clearing above.
    setPi();
}

void SurveyLanguage::setPi()
{
    const SurveyVariables::Flags flags = variables_.flags();
    variables_.set(QStringLiteral("PI"), SurveyValue::number(kPi));
    variables_.restoreFlags(flags);
}

QString SurveyLanguage::Metre_Epure(const QString& txt)
{
    return prepareZone(txt);
}

SurveyValue SurveyLanguage::Metre_Formule(const QString& txt, int zone, int& typeLigne, double valPrec)
{
    typeLigne = -1;
    if (keywords_.isEmpty())
        InitFormules(false, false);
    std::unique_ptr<StatementRun> last;
    try {
        for (const Statement& s : splitStatements(txt)) {
            // Reset before the last statement of a line runs, so assignments made earlier on that
            // line do not decide its type.
            if (s.lastOfLine)
                typeLigne = -1;
            if (s.text.isEmpty())
                continue;
            auto run = std::make_unique<StatementRun>(*this, zone, typeLigne, valPrec);
            run->run(s.text);
            last = std::move(run);
        }
        if (!last || last->tokens().empty()) {
            typeLigne = -1;
            return SurveyValue::text(QString());
        }
        // The last token left is the result: "2, 5" gives 5.
        return last->operand(qsizetype(last->tokens().size()) - 1);
    } catch (const runtime::RuntimeError& e) {
        AfficheMessage(QStringLiteral("!#") + e.description(), QStringLiteral("Erreur métré"));
        return SurveyValue::error(e.number());
    } catch (const EvaluationStopped&) {
        return SurveyValue();
    }
}

} // namespace survey
