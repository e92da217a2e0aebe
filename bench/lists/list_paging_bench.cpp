#include "lists/engine/ListEngine.h"
#include "ArticleList.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>
#include <memory>

// Opening the list of a 1,000,000-row article table sorted on its code and
// filtered, then paging down ten times, against the same query stepped with
// SQLite itself.
namespace {

constexpr int kPage = 30;
constexpr int kPages = 10;
const QString kClause = QStringLiteral("ElementArt.Type = 'F'");

listbench::ArticleFile& fixture() { return listbench::articleFile(1000000); }

using listbench::textAt;

const char* kRawSql = "SELECT ElementArt.rowid, ElementArt.Code, ElementArt.Type, ElementArt.Libelle, ElementArt.PV FROM "
                      "ElementArt WHERE (ElementArt.Type = 'F') ORDER BY ElementArt.Code";

// What the engine reads to open a list, as plain statements kept prepared:
// the key of the table, the default view of the list and the caption of
// each column the view leaves without a title.
const char* kRawKey = "SELECT FieldName FROM MSysIndexes WHERE TableName = 'ElementArt' AND IsPrimary <> 0 ORDER BY rowid";
const char* kRawView = "SELECT * FROM SysVues WHERE TypeVue = 'ELEMART' AND \"Défaut\" <> 0";
const char* kRawCaption = "SELECT Value FROM MSysProperties WHERE TableName = 'ElementArt' AND FieldName = ?1 AND Name = 'NomClair'";

struct RawList {
    sqlite3* raw = nullptr;
    sqlite3_stmt* key = nullptr;
    sqlite3_stmt* view = nullptr;
    sqlite3_stmt* caption = nullptr;
    sqlite3_stmt* st = nullptr;
    QStringList keyFields;
    QStringList viewValues;
    QStringList titles;
    listbench::RawPage page{kPage};
    explicit RawList(const QString& path)
    {
        raw = bench::openRawSqlite(path);
        sqlite3_prepare_v2(raw, kRawKey, -1, &key, nullptr);
        sqlite3_prepare_v2(raw, kRawView, -1, &view, nullptr);
        sqlite3_prepare_v2(raw, kRawCaption, -1, &caption, nullptr);
    }
    ~RawList()
    {
        for (sqlite3_stmt* s : {key, view, caption, st})
            sqlite3_finalize(s);
        sqlite3_close(raw);
    }
    bool open()
    {
        keyFields.clear();
        while (sqlite3_step(key) == SQLITE_ROW)
            keyFields << textAt(key, 0);
        sqlite3_reset(key);
        viewValues.clear();
        if (sqlite3_step(view) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(view); ++i)
                viewValues << textAt(view, i);
        sqlite3_reset(view);
        sqlite3_finalize(st);
        if (sqlite3_prepare_v2(raw, kRawSql, -1, &st, nullptr) != SQLITE_OK)
            return false;
        titles.clear();
        for (int i = 1; i < sqlite3_column_count(st); ++i) {
            sqlite3_bind_text(caption, 1, sqlite3_column_origin_name(st, i), -1, SQLITE_STATIC);
            titles << (sqlite3_step(caption) == SQLITE_ROW ? textAt(caption, 0) : QString());
            sqlite3_reset(caption);
        }
        nextPage();
        return !keyFields.isEmpty() && !viewValues.isEmpty();
    }
    // Kept out of line, as the list's moves are, so that a profiler can
    // count a page of each side alone.
    [[gnu::noinline]] int nextPage()
    {
        int i = 0;
        for (; i < kPage && sqlite3_step(st) == SQLITE_ROW; ++i)
            page.read(st, i);
        return i;
    }
};

std::unique_ptr<lists::ListEngine> openList(listbench::ArticleFile& f)
{
    auto engine = std::make_unique<lists::ListEngine>(f.db, QStringLiteral("ELEMART"), QStringLiteral("ElementArt"), listbench::kArticleSql);
    engine->setMainClause(kClause);
    engine->setPageLines(kPage);
    engine->applyView(-1, false);
    engine->refreshPage();
    return engine;
}

// Opening: the saved view, the query and the first page.
void BM_ListOpen(benchmark::State& state)
{
    listbench::ArticleFile& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(openList(f)->page().size());
    state.SetLabel("list engine: view, query, first page");
}

void BM_RawOpen(benchmark::State& state)
{
    RawList raw(fixture().path);
    for (auto _ : state)
        if (!raw.open()) {
            state.SkipWithError("the raw side read no key or no view");
            break;
        }
    state.SetLabel("raw SQLite: key, view, query, captions, first page");
}

// Ten pages down on a list just opened: the rows are read from the query
// as the pages reach them.
void BM_ListPageDown(benchmark::State& state)
{
    listbench::ArticleFile& f = fixture();
    std::unique_ptr<lists::ListEngine> engine;
    for (auto _ : state) {
        // One pause per run, as on the raw side: the list of the run before
        // goes while the timing stands still.
        state.PauseTiming();
        engine.reset();
        engine = openList(f);
        // From the page's last line each move reads a whole page, as the
        // raw side does: 300 new rows on both sides.
        engine->moveTo(kPage - 1);
        state.ResumeTiming();
        for (int p = 0; p < kPages; ++p)
            engine->moveTo(kPage);
        benchmark::DoNotOptimize(engine->page().size());
    }
    state.counters["page"] = benchmark::Counter(double(state.iterations()) * kPages, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel("list engine: 10 pages down");
}

void BM_RawPageDown(benchmark::State& state)
{
    RawList raw(fixture().path);
    for (auto _ : state) {
        state.PauseTiming();
        raw.open();
        state.ResumeTiming();
        for (int p = 0; p < kPages; ++p)
            benchmark::DoNotOptimize(raw.nextPage());
    }
    state.counters["page"] = benchmark::Counter(double(state.iterations()) * kPages, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel("raw SQLite: 10 pages stepped");
}

// Paging again over rows already read.
void BM_ListPageDownAgain(benchmark::State& state)
{
    auto engine = openList(fixture());
    for (auto _ : state) {
        state.PauseTiming();
        engine->moveTo(0, 0);
        engine->moveTo(kPage - 1);
        state.ResumeTiming();
        for (int p = 0; p < kPages; ++p)
            engine->moveTo(kPage);
    }
    state.counters["page"] = benchmark::Counter(double(state.iterations()) * kPages, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel("list engine: 10 pages down again from the top");
}

BENCHMARK(BM_ListOpen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawOpen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListPageDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawPageDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListPageDownAgain)->Unit(benchmark::kMicrosecond);

// Held with a margin below 2 and 1.2, so that they hold on a loaded machine.
[[maybe_unused]] const bool openCompared = bench::comparePair({"BM_ListOpen", {"BM_RawOpen"}, 1.8});
[[maybe_unused]] const bool pagesCompared = bench::comparePair({"BM_ListPageDown", {"BM_RawPageDown"}, 1.1});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int status = bench::runBenchmarks(argc, argv);
    listbench::closeArticleFiles();
    return status;
}
