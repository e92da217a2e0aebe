#include "core/settings/DocumentSettings.h"
#include "documents/engine/ActualiseLignes.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "support/LargeEstimate.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

// A profit rate applied to every line of a stored 10,000-line estimate
// (each row then changes and is rewritten), next to reading the same rows
// and rewriting them with raw prepared statements in one transaction.
namespace {

const QString actualiseCode = bench::LargeEstimate::code;

bench::LargeEstimate& actualiseEstimate()
{
    static bench::LargeEstimate c;
    return c;
}

void ActualiseLignesDocumentProfitRate10000Lines(benchmark::State& state)
{
    documentSettings().DossierEuro = false;
    auto db = dao::OpenDatabase(actualiseEstimate().path);
    // Kept across repetitions: each run changes every row again.
    static int tour = 0;
    int ecrites = 0;
    for (auto _ : state) {
        OptionsActualisation o;
        o.Ben = ++tour % 2 ? 25 : 20;
        ecrites = ActualiseLignesDocument(*db, QStringLiteral("DevisLigne"), actualiseCode, 1, o, false, false);
    }
    state.counters["rows rewritten"] = ecrites;
}
BENCHMARK(ActualiseLignesDocumentProfitRate10000Lines)->Unit(benchmark::kMillisecond);

struct Value {
    int type;
    double real;
    sqlite3_int64 integer;
    std::string text;
};

void RawReadAndRewriteSameRows(benchmark::State& state)
{
    sqlite3* db = bench::openRawSqlite(actualiseEstimate().path);
    sqlite3_stmt* lecture = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM DevisLigne WHERE Code = 'BENCH' ORDER BY NumLig", -1, &lecture, nullptr);
    const int colonnes = sqlite3_column_count(lecture);
    std::string sql = "UPDATE DevisLigne SET ";
    int ben = -1;
    int numLig = 0;
    for (int c = 0; c < colonnes; ++c) {
        const std::string nom = sqlite3_column_name(lecture, c);
        sql += (c ? ", [" : "[") + nom + "] = ?";
        if (nom == "Ben")
            ben = c;
        if (nom == "NumLig")
            numLig = c;
    }
    sql += " WHERE Code = ? AND NumLig = ?";
    sqlite3_stmt* ecriture = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &ecriture, nullptr) != SQLITE_OK)
        state.SkipWithError(sqlite3_errmsg(db));
    int tour = 0;
    for (auto _ : state) {
        ++tour;
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        std::vector<std::vector<Value>> lignes;
        lignes.reserve(10001);
        while (sqlite3_step(lecture) == SQLITE_ROW) {
            std::vector<Value> v;
            for (int c = 0; c < colonnes; ++c) {
                const int type = sqlite3_column_type(lecture, c);
                Value x{type, sqlite3_column_double(lecture, c), sqlite3_column_int64(lecture, c), {}};
                if (type == SQLITE_TEXT || type == SQLITE_BLOB)
                    x.text.assign(reinterpret_cast<const char*>(sqlite3_column_text(lecture, c)),
                                  size_t(sqlite3_column_bytes(lecture, c)));
                v.push_back(std::move(x));
            }
            lignes.push_back(std::move(v));
        }
        sqlite3_reset(lecture);
        for (const std::vector<Value>& v : lignes) {
            for (int c = 0; c < colonnes; ++c) {
                const Value& x = v[size_t(c)];
                if (c == ben)
                    sqlite3_bind_double(ecriture, c + 1, tour % 2 ? 25 : 20);
                else if (x.type == SQLITE_INTEGER)
                    sqlite3_bind_int64(ecriture, c + 1, x.integer);
                else if (x.type == SQLITE_FLOAT)
                    sqlite3_bind_double(ecriture, c + 1, x.real);
                else if (x.type == SQLITE_NULL)
                    sqlite3_bind_null(ecriture, c + 1);
                else
                    sqlite3_bind_text(ecriture, c + 1, x.text.data(), int(x.text.size()), SQLITE_STATIC);
            }
            sqlite3_bind_text(ecriture, colonnes + 1, "BENCH", -1, SQLITE_STATIC);
            sqlite3_bind_int64(ecriture, colonnes + 2, v[size_t(numLig)].integer);
            sqlite3_step(ecriture);
            sqlite3_reset(ecriture);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(lecture);
    sqlite3_finalize(ecriture);
    sqlite3_close(db);
}
BENCHMARK(RawReadAndRewriteSameRows)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool actualiseCompared =
    bench::comparePair({"ActualiseLignesDocumentProfitRate10000Lines", {"RawReadAndRewriteSameRows"}, 2.0});

} // namespace
