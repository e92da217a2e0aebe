/*
 * Checks that the program's item-by-item update and a plain UPDATE leave ElementArt identical, and
 * compares their times. The articles are written once and kept as a starting state, which each
 * side restores before it opens the file. Each side closes its connection before its table is
 * digested, and both digests go under the name "global" so that they meet.
 */
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/tables/Tables.h"
#include "library/globalupdate/GlobalUpdate.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "support/CompanyFile.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"
#include "support/TableDigest.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

// One field given the same value on 100,000 articles, item by item through
// the locked write, next to one SQL UPDATE of the same rows.
namespace {

// Fewer in a smoke run, which asks only whether both sides run and agree.
int articleCount()
{
    return bench::smokeRun() ? 5000 : 100000;
}

struct Library : bench::CompanyFile {
    Library() : CompanyFile({"ElementArt"})
    {
        sqlite3* db = bench::openRawSqlite(path);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* art = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO ElementArt (Code, Type, Unite, CodeTva) VALUES (?, 'F', 'u', 1)", -1, &art,
                           nullptr);
        for (int i = 0; i < articleCount(); ++i) {
            const QByteArray code = QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0')).toUtf8();
            sqlite3_bind_text(art, 1, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(art);
            sqlite3_reset(art);
        }
        sqlite3_finalize(art);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        // Taken after the connection is closed, so the kept state holds the committed rows, all
        // with the unit 'u'.
        keepAsStart();
    }
};

Library& library()
{
    static Library l;
    return l;
}

void BM_MajAutomatiqueGlobale(benchmark::State& state)
{
    // Answers every message request with 1 while it is in scope, so the run does not wait for a
    // user.
    modal::ScopedResponder<messages::MessageRequest> silent([](const messages::MessageRequest&) { return 1; });
    library().backToStart();
    auto db = OuvreBase({library().path});
    setCompanyDatabase(db);
    ChampMaj unite;
    unite.colonne = QStringLiteral("Unite");
    unite.type = 10;
    // Restarts at 0 on each call, so the single iteration writes m1, the value fixed in the SQL
    // side. With a second iteration the articles would end at m2 and the digests would differ.
    int round = 0;
    for (auto _ : state) {
        auto rs = openTableOnIndex(db.get(), QStringLiteral("ElementArt"), QStringLiteral("Code"));
        // The walk and the update work on the same recordset, which is declared first and so
        // outlives the walk.
        GlobalUpdateWalk parcours(rs.get(), {});
        const BilanMaj b = majAutomatique(*db, rs.get(), parcours, {{unite, QStringLiteral("m%1").arg(++round)}},
                                          QStringLiteral("ELEMART"), QString());
        state.counters["written"] = b.faits;
    }
    // The shared company database is cleared before the connection it refers to is closed.
    setCompanyDatabase(nullptr);
    FermeBase(db);
    bench::sameTablesAsOtherSide(state, "global", "program", bench::tablesDigest(library().path, {"ElementArt"}));
}
BENCHMARK(BM_MajAutomatiqueGlobale)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GlobalUpdateInSql(benchmark::State& state)
{
    library().backToStart();
    sqlite3* db = bench::openRawSqlite(library().path);
    for (auto _ : state) {
        char* error = nullptr;
        // The value the other side's run writes, so that their tables compare.
        if (sqlite3_exec(db, "UPDATE ElementArt SET Unite = 'm1'", nullptr, nullptr, &error) != SQLITE_OK) {
            // The message is used before it is freed, and the loop has to be left by hand because
            // SkipWithError does not end it.
            state.SkipWithError(error ? error : "update failed");
            sqlite3_free(error);
            break;
        }
    }
    sqlite3_close(db);
    bench::sameTablesAsOtherSide(state, "global", "raw", bench::tablesDigest(library().path, {"ElementArt"}));
}
BENCHMARK(BM_GlobalUpdateInSql)->Unit(benchmark::kMillisecond)->Iterations(1);

// No ratio is given here, so the default of comparePair applies.
[[maybe_unused]] const bool compared = bench::comparePair({"BM_MajAutomatiqueGlobale", {"BM_GlobalUpdateInSql"}});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
