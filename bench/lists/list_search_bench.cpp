#include "ArticleList.h"
#include "lists/engine/ListEngine.h"
#include "support/Pairs.h"
#include "support/ProcessMemory.h"
#include "support/RawSqlite.h"
#include "platform/dao/storage/Collation.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <memory>
#include <string>

// Paging a whole list to its end at 10,000, 100,000 and 1,000,000 rows, and
// the quick search of a 1,000,000-row list, each next to SQLite stepping the
// same query and reading the same values as the list reads them. The
// resident memory of the process is given at opening and at its peak during
// the work, on both sides, from one untimed run before the timed ones: a
// read to the end fills the connection's page cache (32 MB) on either.
// Run a benchmark alone (--benchmark_filter) for figures no other one sways.
namespace {

constexpr int kSearchPage = 30;
const char* kRawEndSql = "SELECT ElementArt.rowid, ElementArt.Code, ElementArt.Type, ElementArt.Libelle, ElementArt.PV "
                         "FROM ElementArt ORDER BY ElementArt.Code";

std::unique_ptr<lists::ListEngine> openWholeList(listbench::ArticleFile& f)
{
    auto engine = std::make_unique<lists::ListEngine>(f.db, QStringLiteral("ELEMART"), QStringLiteral("ElementArt"),
                                                      listbench::kArticleSql);
    engine->setPageLines(kSearchPage);
    engine->applyView(-1, false);
    engine->refreshPage();
    return engine;
}

// Page after page from the top to the last one, as a user holding Page Down.
long long pageToEnd(lists::ListEngine& engine, int rows)
{
    long long pages = 0;
    while (engine.moveTo(kSearchPage) == 0 && pages <= rows)
        ++pages;
    return pages;
}

std::unique_ptr<lists::ListEngine> openOnLastLine(listbench::ArticleFile& f)
{
    auto engine = openWholeList(f);
    engine->moveTo(kSearchPage - 1);
    return engine;
}

void BM_ListPageToEnd(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const bench::PeakMemory memory = bench::peakOfUntimedRun("list to end " + std::to_string(rows), [rows] {
        bench::PeakMemory m;
        auto engine = openOnLastLine(listbench::articleFile(rows));
        m.start();
        pageToEnd(*engine, rows);
        m.stop();
        return m;
    });
    std::unique_ptr<lists::ListEngine> engine;
    long long pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine.reset();
        engine = openOnLastLine(listbench::articleFile(rows));
        state.ResumeTiming();
        pages = pageToEnd(*engine, rows);
    }
    if (engine->absolutePosition() != rows - 1)
        state.SkipWithError("the list did not reach its last row");
    state.counters["pages"] = double(pages);
    memory.report(state);
}
BENCHMARK(BM_ListPageToEnd)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same paging on the rollback journal a network folder gets: the list
// lets go of its read as each page is shown, and goes on at the next.
void BM_ListPageToEndOnRollbackJournal(benchmark::State& state)
{
    const int rows = int(state.range(0));
    listbench::ArticleFile& f = listbench::rollbackArticleFile(rows);
    std::unique_ptr<lists::ListEngine> engine;
    long long pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine.reset();
        engine = openOnLastLine(f);
        state.ResumeTiming();
        pages = pageToEnd(*engine, rows);
    }
    if (engine->absolutePosition() != rows - 1)
        state.SkipWithError("the list did not reach its last row");
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_ListPageToEndOnRollbackJournal)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// What any reader must do there: a read for each page, from after the last
// code shown, let go once the page is read.
const char* kRawFirstPageSql = "SELECT ElementArt.rowid, ElementArt.Code, ElementArt.Type, ElementArt.Libelle, ElementArt.PV "
                               "FROM ElementArt ORDER BY ElementArt.Code LIMIT 30";
const char* kRawNextPageSql = "SELECT ElementArt.rowid, ElementArt.Code, ElementArt.Type, ElementArt.Libelle, ElementArt.PV "
                              "FROM ElementArt WHERE ElementArt.Code > ?1 ORDER BY ElementArt.Code LIMIT 30";
static_assert(kSearchPage == 30, "the raw pages are as long as the list's");

void BM_RawPageToEndLettingGo(benchmark::State& state)
{
    const int rows = int(state.range(0));
    sqlite3* raw = bench::openRawSqlite(listbench::rollbackArticleFile(rows).path, SQLITE_OPEN_READONLY);
    listbench::RawPage page(kSearchPage);
    sqlite3_stmt* first = nullptr;
    sqlite3_stmt* next = nullptr;
    sqlite3_prepare_v2(raw, kRawFirstPageSql, -1, &first, nullptr);
    sqlite3_prepare_v2(raw, kRawNextPageSql, -1, &next, nullptr);
    long long read = 0;
    for (auto _ : state) {
        read = 0;
        sqlite3_stmt* st = first;
        for (;;) {
            int lines = 0;
            for (; sqlite3_step(st) == SQLITE_ROW; ++lines, ++read)
                page.read(st, lines);
            if (lines < kSearchPage)
                break;
            // The read goes with the reset; the last code shown stays.
            const QByteArray last = page.line(lines - 1).at(0).toString().toUtf8();
            sqlite3_reset(st);
            st = next;
            sqlite3_bind_text(st, 1, last.constData(), int(last.size()), SQLITE_TRANSIENT);
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(first);
    sqlite3_finalize(next);
    sqlite3_close(raw);
    if (read != rows)
        state.SkipWithError("the raw side did not read every row");
}
BENCHMARK(BM_RawPageToEndLettingGo)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same rows stepped by SQLite, each read into a page of list lines.
long long rawStepToEnd(sqlite3* raw, listbench::RawPage& page)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw, kRawEndSql, -1, &st, nullptr);
    long long read = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        page.read(st, int(read++ % kSearchPage));
    sqlite3_finalize(st);
    return read;
}

void BM_RawStepToEnd(benchmark::State& state)
{
    const int rows = int(state.range(0));
    sqlite3* raw = bench::openRawSqlite(listbench::articleFile(rows).path);
    listbench::RawPage page(kSearchPage);
    const bench::PeakMemory memory = bench::peakOfUntimedRun("raw to end " + std::to_string(rows), [&] {
        bench::PeakMemory m;
        m.start();
        rawStepToEnd(raw, page);
        m.stop();
        return m;
    });
    long long read = 0;
    for (auto _ : state)
        read = rawStepToEnd(raw, page);
    sqlite3_close(raw);
    if (read != rows)
        state.SkipWithError("the raw side did not read every row");
    memory.report(state);
}
BENCHMARK(BM_RawStepToEnd)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The quick search of a label from the top of the list: no index serves
// it. The one of row 10 lands on the first page, the one of the last row at
// the end.
QString labelOf(int row) { return QStringLiteral("Article numéro %1").arg(row); }

void searchFromTop(benchmark::State& state, int row)
{
    const QString label = labelOf(row);
    const QString criteria = QStringLiteral("[ElementArt].[Libelle] = '") + label + QLatin1Char('\'');
    const bench::PeakMemory memory = bench::peakOfUntimedRun("list search " + std::to_string(row), [&] {
        bench::PeakMemory m;
        auto engine = openWholeList(listbench::articleFile(1000000));
        m.start();
        engine->search(criteria, false, true, label);
        m.stop();
        return m;
    });
    std::unique_ptr<lists::ListEngine> engine;
    for (auto _ : state) {
        state.PauseTiming();
        engine.reset();
        engine = openWholeList(listbench::articleFile(1000000));
        state.ResumeTiming();
        engine->search(criteria, false, true, label);
    }
    if (engine->absolutePosition() != row)
        state.SkipWithError("the search did not land on its row");
    memory.report(state);
}
void BM_ListSearchInFirstPage(benchmark::State& state) { searchFromTop(state, 10); }
void BM_ListSearchAtEnd(benchmark::State& state) { searchFromTop(state, 999999); }
BENCHMARK(BM_ListSearchInFirstPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListSearchAtEnd)->Unit(benchmark::kMillisecond);

// The first page read with SQLite: the list's query prepared and stepped
// over 30 rows, each read into a list line.
void BM_RawReadFirstPage(benchmark::State& state)
{
    sqlite3* raw = bench::openRawSqlite(listbench::articleFile(1000000).path);
    listbench::RawPage page(kSearchPage);
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, kRawEndSql, -1, &st, nullptr);
        for (int i = 0; i < kSearchPage && sqlite3_step(st) == SQLITE_ROW; ++i)
            page.read(st, i);
        sqlite3_finalize(st);
    }
    sqlite3_close(raw);
}
BENCHMARK(BM_RawReadFirstPage)->Unit(benchmark::kMicrosecond);

// SQLite stepping the list's query to the last label, testing each row's
// label as SQLite holds it, with no string made of it, equal as the engine
// tells texts equal: whatever their case ("ARTICLE NUMÉRO" is found too).
void BM_RawSearchAtEnd(benchmark::State& state)
{
    sqlite3* raw = bench::openRawSqlite(listbench::articleFile(1000000).path);
    const QByteArray label = labelOf(999999).toUtf8();
    const auto isLabel = [&label](sqlite3_stmt* st) {
        const void* text = sqlite3_column_blob(st, 3);
        return dao::collation::compare(text, sqlite3_column_bytes(st, 3), label.constData(), int(label.size())) == 0;
    };
    const auto search = [&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, kRawEndSql, -1, &st, nullptr);
        long long at = 0;
        while (sqlite3_step(st) == SQLITE_ROW && !isLabel(st))
            ++at;
        sqlite3_finalize(st);
        return at;
    };
    const bench::PeakMemory memory = bench::peakOfUntimedRun("raw search at end", [&] {
        bench::PeakMemory m;
        m.start();
        search();
        m.stop();
        return m;
    });
    long long at = 0;
    for (auto _ : state)
        at = search();
    sqlite3_close(raw);
    if (at != 999999)
        state.SkipWithError("the raw side did not find the last label");
    memory.report(state);
}
BENCHMARK(BM_RawSearchAtEnd)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool pagingCompared =
    bench::comparePair({"BM_ListPageToEnd/1000000", {"BM_RawStepToEnd/1000000"}, 1.5});
[[maybe_unused]] const bool smallPagingCompared =
    bench::comparePair({"BM_ListPageToEnd/10000", {"BM_RawStepToEnd/10000"}, 1.5});
// A hundred times the rows: linear while the time grows at most 150 times.
[[maybe_unused]] const bool pagingGrowth =
    bench::comparePair({"BM_ListPageToEnd/1000000", {"BM_ListPageToEnd/10000"}, 150});
[[maybe_unused]] const bool firstPageSearch =
    bench::comparePair({"BM_ListSearchInFirstPage", {"BM_RawReadFirstPage"}, 2.0});
[[maybe_unused]] const bool rollbackPaging =
    bench::comparePair({"BM_ListPageToEndOnRollbackJournal/100000", {"BM_RawPageToEndLettingGo/100000"}, 1.5});
[[maybe_unused]] const bool smallRollbackPaging =
    bench::comparePair({"BM_ListPageToEndOnRollbackJournal/10000", {"BM_RawPageToEndLettingGo/10000"}, 1.5});
// Against a read held from the first row to the last, as on WAL.
[[maybe_unused]] const bool rollbackAgainstHeldRead =
    bench::comparePair({"BM_ListPageToEndOnRollbackJournal/100000", {"BM_RawStepToEnd/100000"}});
[[maybe_unused]] const bool endSearch = bench::comparePair({"BM_ListSearchAtEnd", {"BM_RawSearchAtEnd"}, 1.5});

} // namespace
