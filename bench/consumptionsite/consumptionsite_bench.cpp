/*
 * Times the loading of one site's consumption through the program's functions against plain SQLite
 * queries over the same tables. company() fills a single file at its first call, and both
 * benchmarks only read it, so their order does not matter. The program side loads the tranche tree
 * first, because loadConsumption takes it as an argument, while the raw side steps through its
 * queries one after the other and builds nothing from the rows.
 */
#include "core/tables/Tables.h"
#include "jobs/followup/ConsumptionSite.h"
#include "jobs/followup/PendingEntries.h"
#include "jobs/followup/TrancheTree.h"
#include "platform/dao/Database.h"
#include "support/CompanyFile.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <functional>

// Opening a site of 5,000 articles over 20 tranches with 200,000 history
// rows, next to the grouped reads alone through prepared statements.
namespace {

constexpr int kArticles = 5000;
constexpr int kTranches = 20;
constexpr int kHistory = 200000;

// Prepares sql once and runs it n times. bind is called with 0 to n - 1 before each step and has
// to set every parameter that varies, since a reset keeps the earlier bindings.
void exec(sqlite3* db, const char* sql, int n, const std::function<void(sqlite3_stmt*, int)>& bind)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    for (int i = 0; i < n; ++i) {
        bind(st, i);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

// Spreads the articles evenly: article i belongs to tranche 1 + i % 20, which makes 250 articles
// in each. The planned rows, the totals and the history all follow this rule, so they meet on the
// same tranche and article pairs.
struct Company : bench::CompanyFile {
    Company()
        : CompanyFile({"Suivi", "SuiviTranche", "SuiviConsoPrev", "SuiviConsoLib", "SuiviConso", "SuiviConsoHisto",
                       "SuiviConsoInfo", "ElementArt"})
    {
        sqlite3* db = bench::openRawSqlite(path);
        // A single transaction, since more than 200,000 separate commits would make the setup far
        // slower.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "INSERT INTO Suivi (Code, Libelle) VALUES ('BENCH', 'Chantier')", nullptr, nullptr, nullptr);
        // Codes run from 1 to 20, each with parent 0 and level 1, so the tree is flat.
        exec(db, "INSERT INTO SuiviTranche (Code, CodeSuivi, Nom, TranchePere, Niveau) VALUES (?, 'BENCH', 'T', 0, 1)",
             kTranches, [](sqlite3_stmt* st, int i) { sqlite3_bind_int(st, 1, i + 1); });
        auto code = [](int i) { return QByteArray("ART") + QByteArray::number(i); };
        exec(db, "INSERT INTO ElementArt (Code, Type, libellestd, Unite, PA) VALUES (?, 'F', ?, 'u', 10)", kArticles,
             [&](sqlite3_stmt* st, int i) {
                 // The QByteArray is a temporary that is gone before exec steps the statement, so
                 // SQLite has to take its own copy.
                 sqlite3_bind_text(st, 1, code(i).constData(), -1, SQLITE_TRANSIENT);
                 sqlite3_bind_text(st, 2, ("Article " + code(i)).constData(), -1, SQLITE_TRANSIENT);
             });
        exec(db, "INSERT INTO SuiviConsoPrev (CodeSuivi, Tranche, CodeElem, Quantite, Prix, Fg, Unite)"
                 " VALUES ('BENCH', ?, ?, 4, 10, 20, 'u')",
             kArticles, [&](sqlite3_stmt* st, int i) {
                 sqlite3_bind_int(st, 1, 1 + i % kTranches);
                 sqlite3_bind_text(st, 2, code(i).constData(), -1, SQLITE_TRANSIENT);
             });
        // The quantity 40 is the sum of the article's history: 200,000 rows over 5,000 articles
        // make 40 rows of quantity 1. Change it together with kHistory or kArticles.
        exec(db, "INSERT INTO SuiviConso (CodeSuivi, Tranche, CodeElem, Quantite) VALUES ('BENCH', ?, ?, 40)",
             kArticles, [&](sqlite3_stmt* st, int i) {
                 sqlite3_bind_int(st, 1, 1 + i % kTranches);
                 sqlite3_bind_text(st, 2, code(i).constData(), -1, SQLITE_TRANSIENT);
             });
        exec(db, "INSERT INTO SuiviConsoHisto (CodeSuivi, Tranche, CodeElem, Quantite, Prix, Fg, CodeInfo)"
                 " VALUES ('BENCH', ?, ?, 1, 10, 20, 1)",
             kHistory, [&](sqlite3_stmt* st, int i) {
                 // The article is reduced first, then its tranche derived from it. Row 5007 is
                 // article ART7 in tranche 8, the same pair as planned row 7.
                 sqlite3_bind_int(st, 1, 1 + (i % kArticles) % kTranches);
                 sqlite3_bind_text(st, 2, code(i % kArticles).constData(), -1, SQLITE_TRANSIENT);
             });
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

Company& company()
{
    // Made on first use, after main has created the QCoreApplication, and outside both timed
    // loops.
    static Company c;
    return c;
}

// The connection is opened once, outside the timing; the tree and the consumption are read anew in
// each iteration, with no pending entries.
void BM_OpenSite(benchmark::State& state)
{
    std::shared_ptr<dao::Database> db = OuvreBase({company().path});
    for (auto _ : state) {
        const followup::TrancheTree tree = followup::TrancheTree::load(*db, QStringLiteral("BENCH"));
        const followup::PendingEntries pending;
        benchmark::DoNotOptimize(followup::loadConsumption(*db, QStringLiteral("BENCH"), tree, 0, pending));
    }
    FermeBase(db);
}
BENCHMARK(BM_OpenSite)->Unit(benchmark::kMillisecond);

// The tranches, the planned rows, the totals and the labels, each one read.
void BM_RawSqliteGroupedReads(benchmark::State& state)
{
    sqlite3* db = bench::openRawSqlite(company().path);
    // The totals come from SuiviConso; none of these queries touches the 200,000 history rows.
    // Each one returns at least two columns, which the loop below relies on.
    const char* const queries[] = {
        "SELECT Code, TranchePere FROM SuiviTranche WHERE CodeSuivi = 'BENCH'",
        "SELECT Tranche, CodeElem, Quantite, Prix, Fg, Unite FROM SuiviConsoPrev WHERE CodeSuivi = 'BENCH'"
        " ORDER BY CodeElem, Tranche",
        "SELECT Tranche, CodeElem, Quantite FROM SuiviConso WHERE CodeSuivi = 'BENCH' ORDER BY CodeElem, Tranche",
        "SELECT CodeElem, Libelle FROM SuiviConsoLib WHERE CodeSuivi = 'BENCH'",
        "SELECT Code, libellestd FROM ElementArt WHERE Code IN"
        " (SELECT CodeElem FROM SuiviConsoPrev WHERE CodeSuivi = 'BENCH')",
        "SELECT Code, libellestd FROM ElementArt WHERE Code IN"
        " (SELECT CodeElem FROM SuiviConso WHERE CodeSuivi = 'BENCH')",
    };
    for (auto _ : state) {
        for (const char* sql : queries) {
            // Prepared inside the loop, so the time includes compiling each query.
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
            // Stepping to the end makes SQLite produce every row; column 1 is the only value
            // fetched.
            while (sqlite3_step(st) == SQLITE_ROW)
                benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
            sqlite3_finalize(st);
        }
    }
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteGroupedReads)->Unit(benchmark::kMillisecond);

// Runs before main; the names must stay those of the two benchmark functions.
[[maybe_unused]] const bool compared = bench::comparePair({"BM_OpenSite", {"BM_RawSqliteGroupedReads"}, 2.0});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
