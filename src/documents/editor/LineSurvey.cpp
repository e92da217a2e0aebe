/*
 * Fills in a line's survey with the surveys around it computed first, and gathers those texts in
 * that order. A caller passes the list from surveysAround to computeLineSurvey as `autour`.
 */
#include "documents/editor/LineSurvey.h"

#include "documents/editor/BlockHeads.h"
#include "documents/editor/BodySurvey.h"
#include "documents/editor/LineStore.h"

namespace body {

LineSurveyResult computeLineSurvey(BodySurvey& survey, int decQte, const QStringList& autour, const QString& formule,
                                   std::optional<double> force)
{
    survey.InitFormules(true, true);
    survey.DecQtt(decQte);
    for (const QString& f : autour)
        if (!f.isEmpty())
            survey.Calcule(f, false, false);
    if (force)
        survey.ForceQuantite(formule, *force);
    else
        survey.Calcule(formule, true, true);
    return {survey.Qtt(), survey.Formules(), survey.Resultats()};
}

QStringList surveysAround(const LineStore& store, const QString& generale, int n)
{
    QStringList autour{generale};
    // enclosingBlocks gives the innermost block first, so walking it backwards puts a work's
    // survey before its sub-work's.
    const std::vector<int> blocs = enclosingBlocks(store, n);
    for (auto h = blocs.rbegin(); h != blocs.rend(); ++h)
        autour.append(store.line(*h).FormuleMetre);
    return autour;
}

} // namespace body
