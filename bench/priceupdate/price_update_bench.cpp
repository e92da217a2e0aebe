/*
 * Times one price rise done by the program's MAJAutomatique and by plain SQL, then compares the
 * resulting tables. The catalogue is built once and kept as a starting state; each side returns to
 * it before opening the file, since the update changes the very prices it reads. Each side closes
 * its connection before the digest of ElementArt and ElementPrixAchat is taken, and these digests
 * must match for the two times to stand for the same work.
 */
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/tables/Tables.h"
#include "library/priceupdate/MajTarifs.h"
#include "platform/dao/Database.h"
#include "platform/dao/storage/Storage.h"
#include "support/CompanyFile.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"
#include "support/TableDigest.h"

#include <QCoreApplication>
#include <QDateTime>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

// A purchase price raised by 5 % on 100,000 supplies, each with its default
// supplier row, next to the same arithmetic done by two SQL UPDATE
// statements.
namespace {

// Fewer in a smoke run, which asks only whether both sides run and agree.
int articleCount()
{
    return bench::smokeRun() ? 5000 : 100000;
}

struct Catalogue : bench::CompanyFile {
    Catalogue()
        : CompanyFile({"ElementArt", "ElementPrixAchat", "ElementOuv", "ElementCompo", "OuvrageRecalcul"})
    {
        sqlite3* db = bench::openRawSqlite(path);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* art = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO ElementArt (Code, Type, PA, Fg, Pr, Ben, coef, Pv, NumPA, CodeFour)"
                           " VALUES (?, 'F', ?, 20, ?, 25, 1.5, ?, 1, 'FOUR')",
                           -1, &art, nullptr);
        sqlite3_stmt* row = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO ElementPrixAchat (CodeElem, NumPA, CodeFour, PAPublic, RemiseFour, PaNet)"
                           " VALUES (?, 1, 'FOUR', ?, 10, ?)",
                           -1, &row, nullptr);
        for (int i = 0; i < articleCount(); ++i) {
            const QByteArray code = QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0')).toUtf8();
            // Public prices run from 10 to 106. The net price is 10 % lower, in line with the
            // RemiseFour of 10 written in the supplier row: article 10 has 20 public, 18 net, a Pr
            // of 21.6 and a Pv of 27.
            const double pub = 10 + i % 97;
            const double net = pub * 0.9;
            sqlite3_bind_text(art, 1, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(art, 2, net);
            sqlite3_bind_double(art, 3, net * 1.2);
            sqlite3_bind_double(art, 4, net * 1.5);
            sqlite3_step(art);
            sqlite3_reset(art);
            sqlite3_bind_text(row, 1, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(row, 2, pub);
            sqlite3_bind_double(row, 3, net);
            sqlite3_step(row);
            sqlite3_reset(row);
        }
        sqlite3_finalize(art);
        sqlite3_finalize(row);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        // Kept only after the commit and the close, so the starting state holds all the rows.
        keepAsStart();
    }
};

Catalogue& catalogue()
{
    static Catalogue c;
    return c;
}

void BM_MAJAutomatique(benchmark::State& state)
{
    modal::ScopedResponder<messages::MessageRequest> silent([](const messages::MessageRequest&) { return 1; });
    catalogue().backToStart();
    auto db = OuvreBase({catalogue().path});
    setCompanyDatabase(db);
    ChangeTarif change;
    // Together with the value 5 this has to match the factor 1.05 in the SQL. With pvFixe false
    // the sale price is to follow the purchase price, as the SQL does by computing Pv again from
    // coef.
    change.code = QLatin1Char('P');
    change.valeur = 5;
    change.pvFixe = false;
    for (auto _ : state) {
        const BilanTarifs b = MAJAutomatique(*db, change, {}, {});
        state.counters["written"] = b.ecrits;
    }
    setCompanyDatabase(nullptr);
    // Closed before the digest, which opens the file by its path.
    FermeBase(db);
    bench::sameTablesAsOtherSide(state, "prices", "program",
                                 bench::tablesDigest(catalogue().path, {"ElementArt", "ElementPrixAchat"}));
}
// One iteration only: the return to the start is made before the loop, so a second pass would
// raise prices already raised, 20 to 21 and then to 22.05.
BENCHMARK(BM_MAJAutomatique)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PriceUpdateInSql(benchmark::State& state)
{
    catalogue().backToStart();
    sqlite3* db = bench::openRawSqlite(catalogue().path);
    // The day of the update as the engine stores it, as the program notes it.
    const QByteArray today =
        QByteArray::number(dao::storage::dateToSerial(QDateTime(QDate::currentDate(), QTime(0, 0))), 'f', 1);
    // The order matters: supplier rows first, then PA copied from them, then Pr and Pv from the
    // new PA. Within one UPDATE the right-hand sides see the old row, which is why PaNet repeats
    // the rounded product and why Pr and Pv need a statement of their own. Article 10 goes from 20
    // to 21 public, 18.90 net, a Pr of 22.68 and a Pv of 28.35.
    const QByteArray statements =
        "BEGIN;"
        "UPDATE ElementPrixAchat SET PAPublic = ROUND(PAPublic * 1.05, 2),"
        " PaNet = ROUND(ROUND(PAPublic * 1.05, 2) * (1 - RemiseFour / 100), 2);"
        "UPDATE ElementArt SET PA = (SELECT PaNet FROM ElementPrixAchat r"
        "  WHERE r.CodeElem = ElementArt.Code AND r.NumPA = ElementArt.NumPA),"
        " MotifMAJ = 'Tarifs articles', DateDernMAJ = " + today + " WHERE NumPA <> 0;"
        "UPDATE ElementArt SET Pr = ROUND(PA * (1 + Fg / 100), 2), Pv = ROUND(PA * coef, 2);"
        "COMMIT;";
    const char* sql = statements.constData();
    for (auto _ : state) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            state.SkipWithError(error ? error : "update failed");
            // The message is allocated by sqlite3_exec and has to be freed here, once it has been
            // reported. A transaction left open by the failure is rolled back when the connection
            // closes.
            sqlite3_free(error);
            break;
        }
    }
    sqlite3_close(db);
    bench::sameTablesAsOtherSide(state, "prices", "raw",
                                 bench::tablesDigest(catalogue().path, {"ElementArt", "ElementPrixAchat"}));
}
BENCHMARK(BM_PriceUpdateInSql)->Unit(benchmark::kMillisecond)->Iterations(1);

[[maybe_unused]] const bool compared = bench::comparePair({"BM_MAJAutomatique", {"BM_PriceUpdateInSql"}});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
