#include "documents/editor/BodyDocument.h"
#include "documents/editor/BodySave.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "support/LargeEstimate.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"
#include "support/RawTotals.h"
#include "support/TableDigest.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

// Saving the body of a 10,000-line estimate with every line changed (lines,
// line 0, stale rows and the document's totals, in one transaction), next
// to writing the same rows, then the header's totals and the footer, with
// raw prepared statements in one transaction committed the same way. Each
// side works on its own copy and, once timed, writes the quantity back to 2
// on every line: both must then leave the same lines (the raw side's totals are
// stand-ins, so the lines alone are compared).
namespace {

const QString saveCode = bench::LargeEstimate::code;
constexpr int kSaveLargeur = 31;

// Its own copy of the estimate: the saves change it.
bench::LargeEstimate& saveEstimate()
{
    static bench::LargeEstimate c;
    return c;
}

// The quantity the estimate is made with: the section totals summed at each
// open hold for it, so every open of either side reads the same figures.
constexpr double kSettledQte = 2;

void openBody(body::BodyDocument& corps)
{
    body::BodyOpening o;
    o.TypeDF = QStringLiteral("DEVCLI");
    o.CodeDF = saveCode;
    corps.ActiveScroll(o);
}

bool saveWithQte(body::BodyDocument& corps, double qte)
{
    for (int i = 1; i <= corps.store().count(); ++i)
        corps.store().at(i).Qte = qte;
    corps.setModified(true);
    body::BodySaveRequest demande;
    demande.quitter = true;
    return body::EnregistreCorps(corps, demande).saved;
}

bool sameLines(benchmark::State& state, const QString& path, const char* side)
{
    return bench::sameTablesAsOtherSide(state, "save", side, bench::tablesDigest(path, {"DevisLigne"}));
}

void ValideCorps10000Lines(benchmark::State& state)
{
    auto db = dao::OpenDatabase(saveEstimate().path);
    const body::FixedWidthMeasure mesure;
    body::BodyDocument corps(*db, mesure, kSaveLargeur);
    openBody(corps);
    int tour = 0;
    for (auto _ : state) {
        ++tour;
        if (!saveWithQte(corps, 2 + tour % 2))
            state.SkipWithError("save failed");
    }
    state.counters["display lines"] = corps.store().count();
    if (!saveWithQte(corps, kSettledQte))
        state.SkipWithError("save failed");
    sameLines(state, saveEstimate().path, "body");
}
BENCHMARK(ValideCorps10000Lines)->Unit(benchmark::kMillisecond);

// The part of the save left without changes: the document's totals alone.
void ValideCorpsUnchanged10000Lines(benchmark::State& state)
{
    auto db = dao::OpenDatabase(saveEstimate().path);
    const body::FixedWidthMeasure mesure;
    body::BodyDocument corps(*db, mesure, kSaveLargeur);
    openBody(corps);
    body::BodySaveRequest demande;
    demande.quitter = true;
    for (auto _ : state) {
        if (!body::EnregistreCorps(corps, demande).saved)
            state.SkipWithError("save failed");
    }
}
BENCHMARK(ValideCorpsUnchanged10000Lines)->Unit(benchmark::kMillisecond);

// Every column of every stored row of the estimate (line 0 among them),
// bound again with the quantity changed, through one prepared UPDATE per
// row; then the header's totals and the footer rows, as the save writes.
// The raw side's copy, its lines first saved once by the body, as the body
// side's are by its first save (line 0 added, section totals summed).
bench::LargeEstimate& rawEstimate()
{
    static bench::LargeEstimate c;
    static const bool saved = [] {
        auto db = dao::OpenDatabase(c.path);
        const body::FixedWidthMeasure mesure;
        body::BodyDocument corps(*db, mesure, kSaveLargeur);
        openBody(corps);
        return saveWithQte(corps, kSettledQte);
    }();
    (void)saved;
    return c;
}

void RawUpdateSameRows(benchmark::State& state)
{
    sqlite3* db = bench::openRawSqlite(rawEstimate().path);
    sqlite3_stmt* lecture = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM DevisLigne WHERE Code = 'BENCH' ORDER BY NumLig", -1, &lecture, nullptr);
    const int colonnes = sqlite3_column_count(lecture);
    std::vector<std::string> noms;
    for (int c = 0; c < colonnes; ++c)
        noms.emplace_back(sqlite3_column_name(lecture, c));
    struct Value {
        int type;
        double real;
        sqlite3_int64 integer;
        std::string text;
    };
    std::vector<std::vector<Value>> lignes;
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
    sqlite3_finalize(lecture);

    std::string sql = "UPDATE DevisLigne SET ";
    int qte = -1;
    for (int c = 0; c < colonnes; ++c) {
        sql += (c ? ", [" : "[") + noms[size_t(c)] + "] = ?";
        if (noms[size_t(c)] == "Qte")
            qte = c;
    }
    sql += " WHERE Code = ? AND NumLig = ?";
    int numLig = 0;
    for (int c = 0; c < colonnes; ++c)
        if (noms[size_t(c)] == "NumLig")
            numLig = c;
    sqlite3_stmt* ecriture = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &ecriture, nullptr) != SQLITE_OK)
        state.SkipWithError(sqlite3_errmsg(db));
    // Line 0 is not a body line: its quantity stays.
    const auto writeAll = [&](double valeur, double total) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (const std::vector<Value>& v : lignes) {
            for (int c = 0; c < colonnes; ++c) {
                const Value& x = v[size_t(c)];
                if (c == qte && v[size_t(numLig)].integer != 0)
                    sqlite3_bind_double(ecriture, c + 1, valeur);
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
        if (!bench::rawWriteEstimateTotals(db, "BENCH", total))
            state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    };
    int tour = 0;
    for (auto _ : state) {
        ++tour;
        writeAll(2 + tour % 2, 1000 + tour % 2);
    }
    writeAll(kSettledQte, 1000);
    sqlite3_finalize(ecriture);
    sqlite3_close(db);
    sameLines(state, rawEstimate().path, "raw");
}
BENCHMARK(RawUpdateSameRows)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool saveCompared = bench::comparePair({"ValideCorps10000Lines", {"RawUpdateSameRows"}, 1.5});

} // namespace
