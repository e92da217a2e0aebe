/*
 * Measures the deletion of marked articles by the program against the same deletions made with
 * prepared SQL statements. A source library is built once and stays unchanged; each iteration
 * works on a new copy of it, so the runs of both sides start from equal data. Copying, opening,
 * closing and comparing take place with the timer paused. The copy has to be closed before the
 * next iteration replaces it, and the tables it ends with are compared between the sides.
 */
#include "core/tables/Tables.h"
#include "library/articlerecord/ArticleDeletion.h"
#include "platform/dao/Database.h"
#include "support/CompanyFile.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"
#include "support/TableDigest.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

// 1,000 marked articles, each with a supplier row and a stock row, used by
// 5,000 component lines of 1,000 works (and 1,000 other articles kept),
// deleted article by article, each in its own transaction: by the article
// deletion next to the same deletions written as SQL statements.
namespace {

// Fewer in a smoke run, which asks only whether both sides run and agree.
int markedCount()
{
    // The first codes, from 0 up to this count, are the marked articles; the kept ones follow. At
    // full size A00000 to A00999 are deleted and A01000 to A01999 stay.
    return bench::smokeRun() ? 100 : 1000;
}
int keptCount()
{
    return bench::smokeRun() ? 100 : 1000;
}
int workCount()
{
    return bench::smokeRun() ? 100 : 1000;
}
constexpr int kLinesPerWork = 5;

QByteArray articleCode(int i)
{
    return QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0')).toUtf8();
}

void exec(sqlite3* db, const char* sql)
{
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The source library, with the path of the working copy on which the deletions are made.
struct Library : bench::CompanyFile {
    Library()
        : CompanyFile({"ElementArt", "ElementOuv", "ElementCompo", "OuvrageRecalcul", "ElementPrixAchat", "ElementStock"})
    {
        sqlite3* db = bench::openRawSqlite(path);
        exec(db, "BEGIN");
        sqlite3_stmt* art = nullptr;
        sqlite3_stmt* pa = nullptr;
        sqlite3_stmt* stock = nullptr;
        // In this statement and the next two the article code is the first parameter, which lets
        // one loop bind and run all three.
        sqlite3_prepare_v2(db, "INSERT INTO ElementArt (Code, Type, PA, Pr, Pv) VALUES (?, 'F', 10, 12, 15)", -1, &art,
                           nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO ElementPrixAchat (CodeElem, NumPA, CodeFour, PaNet) VALUES (?, 1, 'F1', 10)",
                           -1, &pa, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO ElementStock (CodeElem, QttAppro, QttConso, PAMP) VALUES (?, 0, 0, 10)", -1,
                           &stock, nullptr);
        for (int i = 0; i < markedCount() + keptCount(); ++i) {
            const QByteArray code = articleCode(i);
            for (sqlite3_stmt* st : {art, pa, stock}) {
                sqlite3_bind_text(st, 1, code.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_step(st);
                sqlite3_reset(st);
            }
        }
        sqlite3_stmt* work = nullptr;
        sqlite3_stmt* line = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO ElementOuv (Code) VALUES (?)", -1, &work, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO ElementCompo (CodeOuv, NumLig, CodeCompo, Quantite) VALUES (?, ?, ?, 1)", -1,
                           &line, nullptr);
        for (int w = 0; w < workCount(); ++w) {
            const QByteArray code = QStringLiteral("W%1").arg(w, 5, 10, QLatin1Char('0')).toUtf8();
            sqlite3_bind_text(work, 1, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(work);
            sqlite3_reset(work);
            for (int l = 1; l <= kLinesPerWork; ++l) {
                // The remainder picks marked articles only: work 0 uses 131, 262, 393, 524 and
                // 655. As 7 shares no factor with 1,000 or 100, each line number meets each marked
                // article once over all the works. Each deletion thus finds five lines, in five
                // different works; another multiplier or count may break this.
                const QByteArray component = articleCode((w * 7 + l * 131) % markedCount());
                sqlite3_bind_text(line, 1, code.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(line, 2, l);
                sqlite3_bind_text(line, 3, component.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_step(line);
                sqlite3_reset(line);
            }
        }
        // Statements must be finalized before the close, which SQLite refuses while any remain.
        for (sqlite3_stmt* st : {art, pa, stock, work, line})
            sqlite3_finalize(st);
        exec(db, "COMMIT");
        sqlite3_close(db);
        working = dir.filePath(QStringLiteral("Travail.mdb"));
    }

    // A fresh copy of the library for one run.
    void restore() const
    {
        // QFile::copy does not overwrite, so the old copy must go first. Its -wal and -shm files
        // go too, as SQLite could otherwise take them for those of the new copy.
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(working + suffix);
        QFile::copy(path, working);
    }

    QString working;
};

Library& library()
{
    // Built at the first call, which both benchmarks make with the timer paused.
    static Library l;
    return l;
}

bool sameTables(benchmark::State& state, const char* side)
{
    return bench::sameTablesAsOtherSide(state, "articles", side,
                                        bench::tablesDigest(library().working,
                                                            {"ElementArt", "ElementPrixAchat", "ElementStock",
                                                             "ElementCompo", "OuvrageRecalcul"}));
}

// Times the building of the deletion object and one call per marked article; the opening and
// closing of the copy stay outside.
void BM_SupprArt(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        library().restore();
        auto db = OuvreBase({library().working});
        setCompanyDatabase(db);
        state.ResumeTiming();
        ArticleDeletion suppression(*db);
        for (int i = 0; i < markedCount(); ++i)
            if (!suppression.supprime(QString::fromLatin1(articleCode(i)))) {
                // The break leaves only the loop over the articles, so the database is still unset
                // and closed below.
                state.SkipWithError("deletion failed");
                break;
            }
        state.PauseTiming();
        setCompanyDatabase(nullptr);
        FermeBase(db);
        if (!sameTables(state, "program"))
            break;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SupprArt)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DeletionsBySql(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        library().restore();
        sqlite3* db = bench::openRawSqlite(library().working);
        // Each commit as durable as the database layer's.
        exec(db, "PRAGMA synchronous=FULL");
        // The order matters: the works to recalculate are found through the component lines, so
        // the insert must run before those lines are deleted. OR IGNORE passes over a row that
        // would break a unique key, as when a work was already listed for an earlier article.
        const char* sql[] = {"DELETE FROM ElementArt WHERE Code = ?1",
                             "DELETE FROM ElementPrixAchat WHERE CodeElem = ?1",
                             "DELETE FROM ElementStock WHERE CodeElem = ?1",
                             "INSERT OR IGNORE INTO OuvrageRecalcul (Code, SSOuvrage) "
                             "SELECT DISTINCT CodeOuv, 0 FROM ElementCompo WHERE CodeCompo = ?1",
                             "DELETE FROM ElementCompo WHERE CodeCompo = ?1"};
        std::vector<sqlite3_stmt*> statements;
        for (const char* s : sql) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, s, -1, &st, nullptr);
            statements.push_back(st);
        }
        // The statements are prepared before this point, so the timer covers only the binding, the
        // execution and the commits.
        state.ResumeTiming();
        for (int i = 0; i < markedCount(); ++i) {
            const QByteArray code = articleCode(i);
            // One transaction per article, as on the other side: at full size 1,000 commits, not
            // one.
            exec(db, "BEGIN IMMEDIATE");
            for (sqlite3_stmt* st : statements) {
                sqlite3_bind_text(st, 1, code.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_step(st);
                sqlite3_reset(st);
            }
            exec(db, "COMMIT");
        }
        state.PauseTiming();
        for (sqlite3_stmt* st : statements)
            sqlite3_finalize(st);
        sqlite3_close(db);
        if (!sameTables(state, "raw"))
            break;
        state.ResumeTiming();
    }
}
// Each of the three iterations restores its own copy, so the later ones find as many articles to
// delete as the first.
BENCHMARK(BM_DeletionsBySql)->Unit(benchmark::kMillisecond)->Iterations(3);

[[maybe_unused]] const bool compared = bench::comparePair({"BM_SupprArt", {"BM_DeletionsBySql"}, 3.0});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
