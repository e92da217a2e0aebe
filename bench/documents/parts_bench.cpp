/*
 * Times separate stages of the computation on the estimate that benchCompanyPath() supplies:
 * loading the lines through the engine, totalling lines already in memory, and loading them
 * through a recordset of three different types. The path is fetched before each timed loop, so
 * building the file on first use is not counted.
 */
#include "documents/engine/StoredDocument.h"
#include "documents/engine/TotaliseDocument.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"

#include <benchmark/benchmark.h>

// Where the time of a computation goes: reading the lines, then summing them.
QString benchCompanyPath();

namespace {

void ReadDocumentLines(benchmark::State& state)
{
    auto db = dao::OpenDatabase(benchCompanyPath());
    for (auto _ : state)
        benchmark::DoNotOptimize(readDocumentLines(*db, QStringLiteral("DevisLigne"), QStringLiteral("BENCH")));
}
BENCHMARK(ReadDocumentLines)->Unit(benchmark::kMillisecond);

void TotaliseDocumentInMemory(benchmark::State& state)
{
    auto db = dao::OpenDatabase(benchCompanyPath());
    // Read once before the loop, so that the timing covers the totalling alone.
    const auto lignes = readDocumentLines(*db, QStringLiteral("DevisLigne"), QStringLiteral("BENCH"));
    CalculationContext contexte;
    // Positions 1 and 2 hold 20 and 5.5, the rates stored as Taux1 and Taux2 in the estimate's
    // header.
    contexte.Taux = {0, 20, 5.5, 0, 0, 0};
    for (auto _ : state) {
        TotauxDocument t;
        TotaliseDocument(lignes, contexte, t);
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(TotaliseDocumentInMemory)->Unit(benchmark::kMillisecond);

} // namespace

#include "documents/engine/LineColumns.h"
#include "platform/dao/Types.h"

namespace {

void ReadLinesBySnapshot(benchmark::State& state)
{
    auto db = dao::OpenDatabase(benchCompanyPath());
    // The recordset type comes from the Arg values of the registration, one run for each.
    const int type = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM DevisLigne WHERE Code = 'BENCH' ORDER BY NumLig"), type);
        std::vector<LigneDocument> lignes;
        const LineColumns colonnes(*rs);
        for (; !rs->Eof(); rs->MoveNext()) {
            lignes.emplace_back();
            colonnes.read(lignes.back());
        }
        benchmark::DoNotOptimize(lignes);
    }
}
BENCHMARK(ReadLinesBySnapshot)->Arg(dao::dbOpenSnapshot)->Arg(dao::dbOpenForwardOnly)->Arg(dao::dbOpenDynaset)->Unit(benchmark::kMillisecond);

} // namespace
