/*
 * Times saving one large work through the editor against rewriting its rows with bare SQLite
 * statements, both on a single company file shared by the two benchmarks. That file is filled at
 * the first use of bigWork(), before any timed loop. After its loop each side closes its own
 * connection, and only then takes a digest of the line table to be matched with the other side's.
 */
#include "core/tables/Tables.h"
#include "library/workrecord/WorkEditor.h"
#include "platform/dao/Database.h"
#include "support/CompanyFile.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"
#include "support/TableDigest.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

// A work of 1,000 component lines saved from the form: its stored lines
// deleted, the lines written again and the work rolled up, next to the same
// deletion and rows through prepared statements.
namespace {

constexpr int kLines = 1000;

QByteArray articleCode(int i)
{
    return QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0')).toUtf8();
}

// The base is built first, so path is ready when the body opens it. One transaction holds all
// 2,001 inserts (1,000 articles, the work, its 1,000 lines), which spares a commit for each row.
struct BigWork : bench::CompanyFile {
    BigWork() : CompanyFile({"ElementArt", "ElementOuv", "ElementCompo", "OuvrageRecalcul"})
    {
        sqlite3* db = bench::openRawSqlite(path);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        const char* types[] = {"F", "M", "A"};
        sqlite3_stmt* art = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO ElementArt (Code, Type, PA, Pr, Pv) VALUES (?, ?, ?, ?, ?)", -1, &art, nullptr);
        for (int i = 0; i < kLines; ++i) {
            const QByteArray code = articleCode(i);
            // The code is copied because it dies at the end of this turn, while a binding outlasts
            // sqlite3_reset. The type below is a literal, so its pointer can be kept as it is.
            sqlite3_bind_text(art, 1, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(art, 2, types[i % 3], -1, SQLITE_STATIC);
            // The three prices keep fixed ratios: i = 100 gives 1 + 3 = 4, then 4.8 and 6.
            sqlite3_bind_double(art, 3, 1 + i % 97);
            sqlite3_bind_double(art, 4, 1.2 * (1 + i % 97));
            sqlite3_bind_double(art, 5, 1.5 * (1 + i % 97));
            sqlite3_step(art);
            sqlite3_reset(art);
        }
        sqlite3_finalize(art);
        sqlite3_exec(db, "INSERT INTO ElementOuv (Code) VALUES ('GROS')", nullptr, nullptr, nullptr);
        sqlite3_stmt* line = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO ElementCompo (CodeOuv, NumLig, CodeCompo, Quantite) VALUES ('GROS', ?, ?, ?)",
                           -1, &line, nullptr);
        for (int i = 0; i < kLines; ++i) {
            const QByteArray code = articleCode(i);
            sqlite3_bind_int(line, 1, i + 1);
            sqlite3_bind_text(line, 2, code.constData(), -1, SQLITE_TRANSIENT);
            // The remainder is taken before the product, so quantities run from 1 to 4 by halves:
            // i = 10 gives 1 + 3 * 0.5 = 2.5. The raw side repeats this formula and has to stay
            // equal to it, or the digests differ.
            sqlite3_bind_double(line, 3, 1 + i % 7 * 0.5);
            sqlite3_step(line);
            sqlite3_reset(line);
        }
        sqlite3_finalize(line);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

BigWork& bigWork()
{
    static BigWork w;
    return w;
}

// The lines both sides write; the form writes more of their columns.
bool sameLines(benchmark::State& state, const char* side)
{
    return bench::sameTablesAsOtherSide(
        state, "work lines", side,
        bench::tablesDigest(bigWork().path, {"SELECT CodeOuv, NumLig, CodeCompo, Quantite FROM ElementCompo"}));
}

void BM_ValideScroll(benchmark::State& state)
{
    auto db = OuvreBase({bigWork().path});
    setCompanyDatabase(db);
    {
        // The inner block ends the editor's life before the company database is withdrawn and
        // closed.
        works::WorkEditor editor(QStringLiteral("Fiche Ouvrage"));
        editor.charge(QStringLiteral("GROS"));
        // A work read short would time a smaller save. Once the error is set, the loop below runs
        // no iteration.
        if (editor.lignes().size() != kLines)
            state.SkipWithError("the work's lines were not read");
        for (auto _ : state) {
            if (!editor.ValideScroll()) {
                state.SkipWithError("not written");
                // SkipWithError doesn't leave a range loop by itself.
                break;
            }
            // The roll-up is timed with the save, and the raw side has no counterpart to it.
            editor.CalculeTotauxOuvrage();
            benchmark::DoNotOptimize(editor.prix().Pv);
        }
    }
    setCompanyDatabase(nullptr);
    FermeBase(db);
    sameLines(state, "program");
}
BENCHMARK(BM_ValideScroll)->Unit(benchmark::kMillisecond);

void BM_LinesWithPreparedStatements(benchmark::State& state)
{
    sqlite3* db = bench::openRawSqlite(bigWork().path);
    // Each commit as durable as the database layer's.
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "DELETE FROM ElementCompo WHERE CodeOuv = 'GROS'", -1, &del, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO ElementCompo (CodeOuv, NumLig, CodeCompo, Quantite) VALUES ('GROS', ?, ?, ?)", -1,
                       &ins, nullptr);
    // Built before the timing and kept until the statements are finalized, since the inserts bind
    // these bytes without copying them.
    std::vector<QByteArray> codes;
    for (int i = 0; i < kLines; ++i)
        codes.push_back(articleCode(i));
    for (auto _ : state) {
        // Deletion and inserts share one transaction, so an iteration pays for one durable commit.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        // The lines are already there at the first iteration too, so without this step each pass
        // would add another 1,000.
        sqlite3_step(del);
        sqlite3_reset(del);
        for (int i = 0; i < kLines; ++i) {
            sqlite3_bind_int(ins, 1, i + 1);
            sqlite3_bind_text(ins, 2, codes[size_t(i)].constData(), -1, SQLITE_STATIC);
            sqlite3_bind_double(ins, 3, 1 + i % 7 * 0.5);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // Statements go before the connection: sqlite3_close refuses to close while one is still open.
    sqlite3_finalize(del);
    sqlite3_finalize(ins);
    sqlite3_close(db);
    sameLines(state, "raw");
}
BENCHMARK(BM_LinesWithPreparedStatements)->Unit(benchmark::kMillisecond);

// The factor of 2.0 also has to cover the roll-up and the extra columns, which only the program's
// side does.
[[maybe_unused]] const bool workSaveCompared =
    bench::comparePair({"BM_ValideScroll", {"BM_LinesWithPreparedStatements"}, 2.0});

} // namespace
