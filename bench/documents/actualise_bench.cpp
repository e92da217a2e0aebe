#include "core/format/Arrondit.h"
#include "core/settings/DocumentSettings.h"
#include "documents/engine/ActualiseLignes.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "support/LargeEstimate.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"
#include "support/TableDigest.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

// A profit rate applied to every line of a stored 10,000-line estimate
// (each row then changes and is rewritten), next to reading the same
// columns of the same rows and rewriting the columns the rate changes with
// raw prepared statements in one transaction.
namespace {

const QString actualiseCode = bench::LargeEstimate::code;

bench::LargeEstimate& actualiseEstimate()
{
    static bench::LargeEstimate c;
    return c;
}

// The lines depend on the last rate written only: each side's are
// compared with the other's left at the same rate. Not the sections' and
// works' heads: their net euro price is the sum of their lines', which the
// raw side does not work out.
void sameLines(benchmark::State& state, const char* side, int rate)
{
    bench::sameTablesAsOtherSide(
        state, "actualise at " + std::to_string(rate), side,
        bench::tablesDigest(actualiseEstimate().path, {"SELECT * FROM DevisLigne WHERE Type NOT IN ('T', 'O')"}));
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
    db->Close();
    sameLines(state, "program", tour % 2 ? 25 : 20);
}
BENCHMARK(ActualiseLignesDocumentProfitRate10000Lines)->Unit(benchmark::kMillisecond);

// The columns the update reads: the figures, the structure, the article
// and the VAT of each line, with its number.
constexpr const char* kRead =
    "SELECT NumLig, Type, NivTr, NivOuv, Qte, Deb, Pr, Pv, PvEuro, PvNet, PvNetEuro, Temps, Tva, FourSsTrait,"
    " Variante, IdSsTotal, CodeElem, Compte, FgF, FgMO, FgMat, Fg, Ben, coef"
    " FROM DevisLigne WHERE Code = 'BENCH' ORDER BY NumLig";

struct PriceRow {
    sqlite3_int64 numLig;
    double qte, deb, pr, pv, fg, ben, coef;
    int tva;
    std::string type, code;
};

// The rows read with the columns the update reads, the new profit rate
// worked into their sale prices, and only the columns it changes written
// back by one prepared UPDATE per row, in one transaction.
void RawReadAndRewriteChangedColumns(benchmark::State& state)
{
    sqlite3* db = bench::openRawSqlite(actualiseEstimate().path);
    sqlite3_stmt* lecture = nullptr;
    sqlite3_prepare_v2(db, kRead, -1, &lecture, nullptr);
    sqlite3_stmt* ecriture = nullptr;
    if (sqlite3_prepare_v2(db,
                           "UPDATE DevisLigne SET Ben = ?, coef = ?, Pv = ?, PvEuro = ?, PvNet = ?, PvNetEuro = ?"
                           " WHERE Code = 'BENCH' AND NumLig = ?",
                           -1, &ecriture, nullptr)
        != SQLITE_OK)
        state.SkipWithError(sqlite3_errmsg(db));
    const auto text = [&](int c) {
        return std::string(reinterpret_cast<const char*>(sqlite3_column_text(lecture, c)),
                           size_t(sqlite3_column_bytes(lecture, c)));
    };
    int tour = 0;
    for (auto _ : state) {
        const double ben = ++tour % 2 ? 25 : 20;
        std::vector<PriceRow> lignes;
        lignes.reserve(10001);
        while (sqlite3_step(lecture) == SQLITE_ROW) {
            for (int c : {11, 14, 18, 19, 20})
                benchmark::DoNotOptimize(sqlite3_column_double(lecture, c));
            for (int c : {15, 17})
                benchmark::DoNotOptimize(text(c));
            lignes.push_back({sqlite3_column_int64(lecture, 0), sqlite3_column_double(lecture, 4),
                              sqlite3_column_double(lecture, 5), sqlite3_column_double(lecture, 6),
                              sqlite3_column_double(lecture, 7), sqlite3_column_double(lecture, 21),
                              sqlite3_column_double(lecture, 22), sqlite3_column_double(lecture, 23),
                              sqlite3_column_int(lecture, 12), text(1), text(16)});
        }
        sqlite3_reset(lecture);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (PriceRow& l : lignes) {
            l.ben = ben;
            l.pv = Arrondit(l.pr * (1 + ben / 100), 2);
            l.coef = l.deb != 0 ? Arrondit(l.pv / l.deb, 6) : 0;
            const double euro = Arrondit(l.pv / 6.55957, 2);
            const double values[] = {l.ben, l.coef, l.pv, euro, l.pv, euro};
            for (int c = 0; c < 6; ++c)
                sqlite3_bind_double(ecriture, c + 1, values[c]);
            sqlite3_bind_int64(ecriture, 7, l.numLig);
            sqlite3_step(ecriture);
            sqlite3_reset(ecriture);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(lecture);
    sqlite3_finalize(ecriture);
    sqlite3_close(db);
    sameLines(state, "raw", tour % 2 ? 25 : 20);
}
BENCHMARK(RawReadAndRewriteChangedColumns)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool actualiseCompared =
    bench::comparePair({"ActualiseLignesDocumentProfitRate10000Lines", {"RawReadAndRewriteChangedColumns"}, 2.0});

} // namespace
