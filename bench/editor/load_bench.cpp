#include "documents/editor/BodyDocument.h"
#include "documents/engine/LineColumns.h"
#include "documents/engine/LineRow.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/RowReader.h"
#include "platform/dao/Types.h"
#include "support/LargeEstimate.h"
#include "support/Pairs.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>
#include <optional>

// Opening the body of a 10,000-line estimate (100 sections, each with a
// work and its components, designations cut over two display lines) next
// to reading the same rows into document lines and nothing more: a first
// open against a read into new storage, a reload of the open body against
// a read into the storage of the previous read; the closing of the body
// at 30,000 lines against 10,000.
namespace {

const QString loadCode = bench::LargeEstimate::code;
constexpr int kLoadLargeur = 31;

bench::LargeEstimate& loadEstimate()
{
    static bench::LargeEstimate c;
    return c;
}

void ChargeCorpsReload10000Lines(benchmark::State& state)
{
    auto db = dao::OpenDatabase(loadEstimate().path);
    const body::FixedWidthMeasure mesure;
    body::BodyDocument corps(*db, mesure, kLoadLargeur);
    body::BodyOpening o;
    o.TypeDF = QStringLiteral("DEVCLI");
    o.CodeDF = loadCode;
    corps.ActiveScroll(o);
    for (auto _ : state) {
        corps.ChargeCorps();
        benchmark::DoNotOptimize(corps.store().count());
    }
    state.counters["display lines"] = corps.store().count();
}
BENCHMARK(ChargeCorpsReload10000Lines)->Unit(benchmark::kMillisecond);

void ChargeLigneDocumentAloneReread(benchmark::State& state)
{
    auto db = dao::OpenDatabase(loadEstimate().path);
    auto rs = db->OpenRecordset(QStringLiteral("DevisLigne"), dao::dbOpenTable);
    rs->SetIndex(QStringLiteral("CodeNumLig"));
    std::vector<LigneDocument> lignes;
    for (auto _ : state) {
        lignes.clear();
        rs->Seek(QStringLiteral(">="), {loadCode});
        for (; !rs->Eof() && rs->Fields(QStringLiteral("Code")).Value().toString() == loadCode; rs->MoveNext()) {
            lignes.emplace_back();
            ChargeLigneDocument(*rs, lignes.back());
        }
        benchmark::DoNotOptimize(lignes);
    }
}
BENCHMARK(ChargeLigneDocumentAloneReread)->Unit(benchmark::kMillisecond);

// The same walk with the columns looked up once, as the body reads them,
// into new storage (`reread`: into that of the previous turn).
void lineColumns(benchmark::State& state, bool reread)
{
    auto db = dao::OpenDatabase(loadEstimate().path);
    auto rs = db->OpenRecordset(QStringLiteral("DevisLigne"), dao::dbOpenTable);
    rs->SetIndex(QStringLiteral("CodeNumLig"));
    const LineColumns colonnes(*rs);
    std::vector<LigneDocument> lignes;
    for (auto _ : state) {
        if (reread)
            lignes.clear();
        else
            std::vector<LigneDocument>().swap(lignes);
        rs->Seek(QStringLiteral(">="), {loadCode});
        for (; !rs->Eof(); rs->MoveNext()) {
            const QVector<QVariant> row = rs->Values();
            if (row.value(0).toString() != loadCode)
                break;
            lignes.emplace_back();
            colonnes.read(row, lignes.back());
        }
        benchmark::DoNotOptimize(lignes);
    }
}
void LineColumnsAlone(benchmark::State& state) { lineColumns(state, false); }
void LineColumnsAloneReread(benchmark::State& state) { lineColumns(state, true); }
BENCHMARK(LineColumnsAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(LineColumnsAloneReread)->Unit(benchmark::kMillisecond);

// The same rows read as the body now reads them: one forward read in line
// order, each row straight into its line, the lines reserved to their count.
void LineRowsAlone(benchmark::State& state)
{
    auto db = dao::OpenDatabase(loadEstimate().path);
    const QString where = QStringLiteral(" FROM [DevisLigne] WHERE [Code] = '%1'").arg(loadCode);
    for (auto _ : state) {
        std::vector<LigneDocument> lignes;
        dao::ReadRows(*db, QStringLiteral("SELECT Count(*)") + where,
                      [&](const dao::RowReader& row) { lignes.reserve(std::size_t(row.Int(0))); });
        std::optional<LineColumns> colonnes;
        dao::ReadRows(*db, QStringLiteral("SELECT *") + where + QStringLiteral(" ORDER BY [NumLig]"),
                      [&](const dao::RowReader& row) {
                          if (!colonnes)
                              colonnes.emplace(row);
                          colonnes->read(row, lignes.emplace_back());
                      });
        benchmark::DoNotOptimize(lignes);
    }
}
BENCHMARK(LineRowsAlone)->Unit(benchmark::kMillisecond);

// The first open: a body made for each run, as a user opening the estimate
// meets it, at 1,000, 10,000 and 30,000 lines.
bench::LargeEstimate& estimateOf(int sections)
{
    static bench::LargeEstimate small(10);
    static bench::LargeEstimate large(300);
    return sections == 10 ? small : sections == 300 ? large : loadEstimate();
}

void FirstOpen(benchmark::State& state, int sections)
{
    auto db = dao::OpenDatabase(estimateOf(sections).path);
    const body::FixedWidthMeasure mesure;
    for (auto _ : state) {
        body::BodyDocument corps(*db, mesure, kLoadLargeur);
        body::BodyOpening o;
        o.TypeDF = QStringLiteral("DEVCLI");
        o.CodeDF = loadCode;
        corps.ActiveScroll(o);
        benchmark::DoNotOptimize(corps.store().count());
    }
}
void FirstOpen1000Lines(benchmark::State& state) { FirstOpen(state, 10); }
void FirstOpen10000Lines(benchmark::State& state) { FirstOpen(state, 100); }
void FirstOpen30000Lines(benchmark::State& state) { FirstOpen(state, 300); }
BENCHMARK(FirstOpen1000Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(FirstOpen10000Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(FirstOpen30000Lines)->Unit(benchmark::kMillisecond);

// The closing of an open body alone, which the first open also times: the
// body opened outside the timing, then destroyed, at 10,000 and 30,000 lines.
void Closing(benchmark::State& state, int sections)
{
    auto db = dao::OpenDatabase(estimateOf(sections).path);
    const body::FixedWidthMeasure mesure;
    for (auto _ : state) {
        state.PauseTiming();
        auto corps = std::make_unique<body::BodyDocument>(*db, mesure, kLoadLargeur);
        body::BodyOpening o;
        o.TypeDF = QStringLiteral("DEVCLI");
        o.CodeDF = loadCode;
        corps->ActiveScroll(o);
        benchmark::DoNotOptimize(corps->store().count());
        state.ResumeTiming();
        corps.reset();
    }
}
void Closing10000Lines(benchmark::State& state) { Closing(state, 100); }
void Closing30000Lines(benchmark::State& state) { Closing(state, 300); }
// A set number of turns: each opens a body outside the timing.
BENCHMARK(Closing10000Lines)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(Closing30000Lines)->Unit(benchmark::kMillisecond)->Iterations(20);

[[maybe_unused]] const bool firstOpenGrowth =
    bench::comparePair({"FirstOpen30000Lines", {"FirstOpen10000Lines"}, 3.5});
[[maybe_unused]] const bool closingGrowth = bench::comparePair({"Closing30000Lines", {"Closing10000Lines"}, 3.5});
[[maybe_unused]] const bool firstOpenCompared =
    bench::comparePair({"FirstOpen10000Lines", {"LineColumnsAlone"}, 2.0});
[[maybe_unused]] const bool firstOpenToRows =
    bench::comparePair({"FirstOpen10000Lines", {"LineRowsAlone"}, 2.0});
[[maybe_unused]] const bool loadCompared =
    bench::comparePair({"ChargeCorpsReload10000Lines", {"ChargeLigneDocumentAloneReread"}, 2.0});
[[maybe_unused]] const bool comparedToColumns =
    bench::comparePair({"ChargeCorpsReload10000Lines", {"LineColumnsAloneReread"}, 2.0});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
