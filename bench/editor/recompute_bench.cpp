/*
 * Compares the editor's recomputation of a whole open body with the engine's totalling of the same
 * lines. Both benchmarks open their own body on one shared estimate file, created on first use,
 * and do so before the timed loop, so neither building nor loading is counted.
 */
#include "documents/editor/BodyDocument.h"
#include "documents/editor/RecalculeBloc.h"
#include "documents/engine/TotaliseDocument.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "support/LargeEstimate.h"
#include "support/Pairs.h"

#include <benchmark/benchmark.h>

// Recomputing every block of a 10,000-line estimate in memory (100 sections,
// each with a work of eight components and 90 supplies), next to totalling
// the same lines once.
namespace {

bench::LargeEstimate& recomputeEstimate()
{
    static bench::LargeEstimate c;
    return c;
}

struct OpenRecomputeBody {
    OpenRecomputeBody()
        : db(dao::OpenDatabase(recomputeEstimate().path))
        , corps(*db, mesure, 31)
    {
        body::BodyOpening o;
        o.TypeDF = QStringLiteral("DEVCLI");
        o.CodeDF = bench::LargeEstimate::code;
        corps.ActiveScroll(o);
    }
    // corps is built from db and mesure, so both must be declared before it, which also makes them
    // outlive it on destruction.
    std::unique_ptr<dao::Database> db;
    const body::FixedWidthMeasure mesure;
    body::BodyDocument corps;
};

void RecalculeBlocWhole10000Lines(benchmark::State& state)
{
    OpenRecomputeBody b;
    for (auto _ : state) {
        // The totals start afresh each turn, but the body is kept, so a turn meets the lines as
        // the previous one left them.
        body::TotauxBlocCorps t;
        body::RecalculeBloc(b.corps, body::kWholeDocument, &t);
        benchmark::DoNotOptimize(t);
    }
    state.counters["display lines"] = b.corps.store().count();
}
BENCHMARK(RecalculeBlocWhole10000Lines)->Unit(benchmark::kMicrosecond);

void TotaliseDocumentSame10000Lines(benchmark::State& state)
{
    OpenRecomputeBody b;
    CalculationContext contexte;
    for (auto _ : state) {
        TotauxDocument t;
        TotaliseDocument(b.corps.store().lines(), contexte, t);
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(TotaliseDocumentSame10000Lines)->Unit(benchmark::kMicrosecond);

[[maybe_unused]] const bool recomputeCompared =
    bench::comparePair({"RecalculeBlocWhole10000Lines", {"TotaliseDocumentSame10000Lines"}, 2.0});

} // namespace
