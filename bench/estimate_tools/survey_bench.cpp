/*
 * Times the survey engine on the same generated lines in two ways: joined into one text and
 * calculated whole, or passed one at a time to the engine's language object. Engines and texts are
 * prepared before the loops, so the timing covers evaluation alone. The second way handles 400 of
 * the 500 lines, as the subtotals are taken out.
 */
#include "estimate_tools/survey/SurveyEngine.h"

#include "support/Pairs.h"

#include <benchmark/benchmark.h>

#include <QStringList>

using survey::SurveyEngine;

namespace {

// 500 lines of the kinds a survey holds: measures, assignments, carried
// values and subtotals.
QStringList surveyLines()
{
    QStringList lines;
    for (int i = 0; i < 500; ++i) {
        switch (i % 5) {
        case 0: lines << QStringLiteral("[L%1] = %2.5").arg(i).arg(i % 7 + 1); break;
        case 1: lines << QStringLiteral("[L%1] × 2.75 - 0.9 × 2.15").arg(i - 1); break;
        case 2: lines << QStringLiteral("× 1.1"); break;
        case 3: lines << QStringLiteral("SI [L%1] > 3 ALORS 4 SINON ARRONDI(2 / 3, 2)").arg(i - 3); break;
        default: lines << QStringLiteral("Sous-total ="); break;
        }
    }
    return lines;
}

void BM_Calcule500Lines(benchmark::State& state)
{
    SurveyEngine engine;
    engine.InitFormules(true, true);
    const QString survey = surveyLines().join(QStringLiteral("\r\n")) + QChar(0) + QChar(0) + QChar(0);
    for (auto _ : state) {
        engine.Calcule(survey);
        benchmark::DoNotOptimize(engine.Qtt());
    }
}
BENCHMARK(BM_Calcule500Lines)->Unit(benchmark::kMicrosecond);

// The same lines evaluated one by one, as the survey evaluates them: its
// subtotal lines are sums, not statements.
void BM_MetreFormule500Statements(benchmark::State& state)
{
    SurveyEngine engine;
    engine.InitFormules(true, true);
    survey::SurveyLanguage& language = engine.language();
    QStringList lines = surveyLines();
    lines.removeIf([](const QString& line) { return line.endsWith(u'='); });
    for (auto _ : state) {
        for (const QString& line : lines) {
            int typeLigne = -1;
            benchmark::DoNotOptimize(language.Metre_Formule(line, 0, typeLigne, 1.0));
        }
    }
}
BENCHMARK(BM_MetreFormule500Statements)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
