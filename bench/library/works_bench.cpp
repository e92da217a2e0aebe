#include "core/tables/Tables.h"
#include "library/works/RecalculOuvrages.h"
#include "platform/dao/Database.h"
#include "support/CompanyFile.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

// 20,000 works of 5 components each, a tenth of them holding a sub-work,
// priced by the full recomputation next to one SQL statement forming the
// same sums with joins (without writing them).
namespace {

constexpr int kWorks = 20000;
constexpr int kArticles = 2000;

struct Library : bench::CompanyFile {
    Library() : CompanyFile({"ElementArt", "ElementOuv", "ElementCompo", "OuvrageRecalcul"})
    {
        // The rows go straight to the file: the setting-up is not what is measured.
        sqlite3* db = bench::openRawSqlite(path);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        const char* types[] = {"F", "M", "A"};
        sqlite3_stmt* art = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO ElementArt (Code, Type, PA, Pr, Pv) VALUES (?, ?, ?, ?, ?)", -1, &art, nullptr);
        for (int i = 0; i < kArticles; ++i) {
            const QByteArray code = QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0')).toUtf8();
            sqlite3_bind_text(art, 1, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(art, 2, types[i % 3], -1, SQLITE_STATIC);
            sqlite3_bind_double(art, 3, 1 + i % 97);
            sqlite3_bind_double(art, 4, 1.2 * (1 + i % 97));
            sqlite3_bind_double(art, 5, 1.5 * (1 + i % 97));
            sqlite3_step(art);
            sqlite3_reset(art);
        }
        sqlite3_finalize(art);
        sqlite3_stmt* work = nullptr;
        sqlite3_stmt* line = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO ElementOuv (Code) VALUES (?)", -1, &work, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO ElementCompo (CodeOuv, NumLig, CodeCompo, Quantite) VALUES (?, ?, ?, ?)", -1,
                           &line, nullptr);
        for (int w = 0; w < kWorks; ++w) {
            const QByteArray code = QStringLiteral("W%1").arg(w, 6, 10, QLatin1Char('0')).toUtf8();
            sqlite3_bind_text(work, 1, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(work);
            sqlite3_reset(work);
            for (int l = 1; l <= 5; ++l) {
                // One work in ten holds as its last line a work that holds no work.
                const bool subWork = l == 5 && w % 10 == 0 && w + 1 < kWorks;
                const QByteArray component =
                    (subWork ? QStringLiteral("W%1").arg(w + 1, 6, 10, QLatin1Char('0'))
                             : QStringLiteral("A%1").arg((w * 7 + l * 13) % kArticles, 5, 10, QLatin1Char('0')))
                        .toUtf8();
                sqlite3_bind_text(line, 1, code.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(line, 2, l);
                sqlite3_bind_text(line, 3, component.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(line, 4, 1 + l * 0.5);
                sqlite3_step(line);
                sqlite3_reset(line);
            }
        }
        sqlite3_finalize(work);
        sqlite3_finalize(line);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

Library& library()
{
    static Library l;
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

[[maybe_unused]] const bool compared = bench::comparePair({"BM_RecalculeTousOuvrages", {"BM_SumsInOneStatement"}});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
