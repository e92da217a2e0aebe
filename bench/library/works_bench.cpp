#include "core/tables/Tables.h"
#include "library/works/WorkRepricing.h"
#include "platform/dao/Database.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"
#include "support/TableDigest.h"
#include "support/WorkLibrary.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

// 20,000 works of 5 components each, a tenth of them holding a sub-work,
// priced by the full recomputation next to one SQL statement forming the
// same sums with joins, then each work's prices written by one prepared
// UPDATE in one transaction, committed as the database layer commits. The
// queue of works the recomputation keeps on its way is its own cost.
namespace {

bench::WorkLibrary& library()
{
    static bench::WorkLibrary l;
    return l;
}

// The costs both sides write. Not the selling price: the recomputation
// applies the work's margin to its cost, where the SQL sums its lines'
// prices, a cent apart on a few works.
void samePrices(benchmark::State& state, const char* side)
{
    bench::sameTablesAsOtherSide(state, "work prices", side,
                                 bench::tablesDigest(library().path, {"SELECT Code, PA, Pr FROM ElementOuv"}));
}

void BM_RecalculeTousOuvrages(benchmark::State& state)
{
    auto db = OuvreBase({library().path});
    setCompanyDatabase(db);
    for (auto _ : state)
        RecalculeTousOuvrages(true);
    setCompanyDatabase(nullptr);
    FermeBase(db);
    samePrices(state, "program");
}
BENCHMARK(BM_RecalculeTousOuvrages)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SumsInOneStatementThenUpdates(benchmark::State& state)
{
    sqlite3* db = bench::openRawSqlite(library().path);
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(db,
                       "UPDATE ElementOuv SET PA = ?, Pr = ?, Pv = ?, FgF = ?, FgMO = ?, FgMat = ?, Ben = ?,"
                       " DateDernMAJ = ? WHERE Code = ?",
                       -1, &update, nullptr);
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
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        // The rows come grouped by work: a work's prices are written once
        // its last type is read.
        std::string work;
        double sums[3] = {0, 0, 0};
        const auto write = [&] {
            if (work.empty())
                return;
            for (int c = 0; c < 3; ++c)
                sqlite3_bind_double(update, c + 1, sums[c]);
            for (int c = 4; c <= 6; ++c)
                sqlite3_bind_double(update, c, 10);
            sqlite3_bind_double(update, 7, sums[1] != 0 ? (sums[2] / sums[1] - 1) * 100 : 0);
            sqlite3_bind_text(update, 8, "2026-01-01 00:00:00", -1, SQLITE_STATIC);
            sqlite3_bind_text(update, 9, work.data(), int(work.size()), SQLITE_STATIC);
            sqlite3_step(update);
            sqlite3_reset(update);
        };
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            const std::string code(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                   std::size_t(sqlite3_column_bytes(st, 0)));
            if (code != work) {
                write();
                work = code;
                sums[0] = sums[1] = sums[2] = 0;
            }
            for (int c = 0; c < 3; ++c)
                sums[c] += sqlite3_column_double(st, 2 + c);
        }
        write();
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(rows);
        state.counters["rows"] = double(rows);
    }
    sqlite3_finalize(update);
    sqlite3_close(db);
    samePrices(state, "raw");
}
BENCHMARK(BM_SumsInOneStatementThenUpdates)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool worksCompared =
    bench::comparePair({"BM_RecalculeTousOuvrages", {"BM_SumsInOneStatementThenUpdates"}});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
