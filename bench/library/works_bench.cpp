#include "core/tables/Tables.h"
#include "library/works/RecalculOuvrages.h"
#include "platform/dao/Database.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"
#include "support/WorkLibrary.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

// 20,000 works of 5 components each, a tenth of them holding a sub-work,
// priced by the full recomputation next to one SQL statement forming the
// same sums with joins (without writing them).
namespace {

bench::WorkLibrary& library()
{
    static bench::WorkLibrary l;
    return l;
}

void BM_RecalculeTousOuvrages(benchmark::State& state)
{
    auto db = OuvreBase({library().path});
    setCompanyDatabase(db);
    for (auto _ : state)
        RecalculeTousOuvrages(true);
    setCompanyDatabase(nullptr);
    FermeBase(db);
}
BENCHMARK(BM_RecalculeTousOuvrages)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SumsInOneStatement(benchmark::State& state)
{
    sqlite3* db = bench::openRawSqlite(library().path, SQLITE_OPEN_READONLY);
    const char* sql =
        "SELECT CodeOuv, Type, SUM(d), SUM(r), SUM(v) FROM ("
        " SELECT c.CodeOuv, a.Type, ROUND(a.PA * c.Quantite, 2) d, ROUND(a.Pr * c.Quantite, 2) r,"
        "  ROUND(a.Pv * c.Quantite, 2) v"
        " FROM ElementCompo c JOIN ElementArt a ON a.Code = c.CodeCompo"
        " UNION ALL"
        " SELECT c.CodeOuv, a.Type, ROUND(a.PA * s.Quantite * c.Quantite, 2), ROUND(a.Pr * s.Quantite * c.Quantite, 2),"
        "  ROUND(a.Pv * s.Quantite * c.Quantite, 2)"
        " FROM ElementCompo c JOIN ElementOuv o ON o.Code = c.CodeCompo"
        "  JOIN ElementCompo s ON s.CodeOuv = c.CodeCompo JOIN ElementArt a ON a.Code = s.CodeCompo"
        ") GROUP BY CodeOuv, Type";
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        long long rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            ++rows;
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(rows);
        state.counters["rows"] = double(rows);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_SumsInOneStatement)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool worksCompared = bench::comparePair({"BM_RecalculeTousOuvrages", {"BM_SumsInOneStatement"}});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
