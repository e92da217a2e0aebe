/*
 * Times the entry of a supplier order into stock through EntreeStock, then the same work done with
 * prepared SQLite statements. Both benchmarks share one company file, built on first use, and
 * reset its stock and movements before each pass with the clock paused. Each order line is derived
 * from its number alone, so the two sides replay the same order. After a pass, a digest of the
 * stock and movement tables is compared with the other side's, so a change to the rounding or
 * average on one side must be matched on the other.
 */
#include "company/settings/DecimalSettings.h"
#include "core/format/Arrondit.h"
#include "core/tables/LockedTransaction.h"
#include "core/tables/Tables.h"
#include "library/stock/MouvementsStock.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "support/CompanyFile.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"
#include "support/TableDigest.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstring>

// A supplier order of 5,000 lines entered into stock: 1,000 articles, three
// supplies in four, each with its stock row, next to a bare loop making the
// same reads and writes.
namespace {

constexpr int kArticles = 1000;
// Each article comes up five times, so its later lines build on the stock and average left by the
// earlier ones.
constexpr int kMovements = 5000;
const QDate kDay(2026, 4, 7);

QByteArray article(int n)
{
    return "ART" + QByteArray::number(100000 + n % kArticles);
}

// From 1 to 7, never zero, which also keeps the divisor of the raw average above zero.
double quantity(int n)
{
    return 1 + n % 7;
}

// From 2.50 to 14.50. A thousand lines later the same article gets another price and quantity, so
// its average keeps moving.
double price(int n)
{
    return 2.5 + n % 13;
}

// Writes the articles once; freshStock leaves them alone and rebuilds only what hangs on them.
struct Company : bench::CompanyFile {
    Company() : CompanyFile({"ElementArt", "ElementStock", "ElementMvtStock"})
    {
        sqlite3* db = bench::openRawSqlite(path);
        bench::execRaw(db, "BEGIN");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO ElementArt (Code, Type) VALUES (?, ?)", -1, &st, nullptr);
        for (int a = 0; a < kArticles; ++a) {
            const QByteArray code = article(a);
            sqlite3_bind_text(st, 1, code.constData(), -1, SQLITE_TRANSIENT);
            // One article in four is not a supply: ART100003 gets M, ART100004 gets F again.
            sqlite3_bind_text(st, 2, a % 4 == 3 ? "M" : "F", -1, SQLITE_STATIC);
            sqlite3_step(st);
            // A statement that has been stepped must be reset before new values can be bound to
            // it.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        bench::execRaw(db, "COMMIT");
        sqlite3_close(db);
    }
};

Company& company()
{
    static Company c;
    return c;
}

// Each side starts from the same stock: 10 held at 4.00 and no movement.
void freshStock()
{
    // Only F articles get a stock row. Clearing the sqlite_sequence entry makes the movement
    // numbers start over, so the second side does not carry on from the first side's last number.
    sqlite3* db = bench::openRawSqlite(company().path);
    bench::execRaw(db, "BEGIN; DELETE FROM ElementMvtStock; DELETE FROM ElementStock;"
             " INSERT INTO ElementStock (CodeElem, QttAppro, QttConso, PAMP, SeuilSecu, QteNormale)"
             " SELECT Code, 10, 0, 4, 0, 0 FROM ElementArt WHERE Type = 'F';"
             " DELETE FROM sqlite_sequence WHERE name = 'ElementMvtStock'; COMMIT");
    sqlite3_close(db);
}

// Both sides pass the same "stock" key, which pairs their digests; only the side name differs.
bool sameTables(benchmark::State& state, const char* side)
{
    return bench::sameTablesAsOtherSide(state, "stock", side,
                                        bench::tablesDigest(company().path, {"ElementStock", "ElementMvtStock"}));
}

void BM_OrderIntoStock(benchmark::State& state)
{
    std::shared_ptr<dao::Database> db = OuvreBase({company().path});
    setCompanyDatabase(db);
    for (auto _ : state) {
        state.PauseTiming();
        freshStock();
        state.ResumeTiming();
        // A refused line ends the loop and skips the commit. Articles that are not supplies go
        // through EntreeStock too and must also return true, or the run is marked failed.
        bool written = true;
        {
            auto articles = db->OpenTable(QStringLiteral("ElementArt"), QStringLiteral("Code"));
            auto stocks = db->OpenTable(QStringLiteral("ElementStock"), QStringLiteral("CodeElem"));
            auto movements = db->OpenRecordset(QStringLiteral("ElementMvtStock"), dao::dbOpenTable);
            // Declared last, so it is destroyed first, while the three recordsets are still open.
            // All of them are gone before the clock stops and the tables are read.
            tables::LockedTransaction transaction(*db);
            for (int n = 0; n < kMovements && written; ++n)
                written = EntreeStock(articles.get(), stocks.get(), movements.get(), QStringLiteral("C"),
                                      QStringLiteral("DUPONT"), QString::fromLatin1(article(n)), kDay, quantity(n),
                                      price(n), QStringLiteral("Commande Fournisseur [CF000001]"));
            written = written && transaction.commit() == 0;
        }
        state.PauseTiming();
        if (!written) {
            state.SkipWithError("a movement was refused");
            break;
        }
        if (!sameTables(state, "program"))
            break;
        // The next pass begins by pausing the clock, so it has to be running again by then.
        state.ResumeTiming();
    }
    // Cleared before the base is closed, so the company database no longer refers to it.
    setCompanyDatabase(nullptr);
    FermeBase(db);
}
BENCHMARK(BM_OrderIntoStock)->Unit(benchmark::kMillisecond)->Iterations(1);

// Both sides, in one transaction: per order line, read the article's type;
// for a supply, read the stock row, add the movement with the average and
// stock it found, and write back its quantity and weighted average. The
// tables they leave are compared.
void BM_RawOrderIntoStock(benchmark::State& state)
{
    sqlite3* db = bench::openRawSqlite(company().path);
    const int decimals = NombreDecimales("P");
    const int quantities = NombreDecimales("Q");
    // Dates are stored as days since 30 December 1899: 7 April 2026 is 46119.
    const double day = double(QDate(1899, 12, 30).daysTo(kDay));
    for (auto _ : state) {
        state.PauseTiming();
        freshStock();
        state.ResumeTiming();
        // Prepared and finalized in every pass with the clock running, so this cost counts in the
        // raw figure.
        sqlite3_stmt* type = nullptr;
        sqlite3_stmt* movement = nullptr;
        sqlite3_stmt* stock = nullptr;
        sqlite3_stmt* update = nullptr;
        sqlite3_prepare_v2(db, "SELECT Type FROM ElementArt WHERE Code = ?", -1, &type, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO ElementMvtStock (CodeElem, TypeMvt, Date, Quantite, PA, Fournisseur,"
                           " Provenance, Info, PAMPAvant, StockAvant) VALUES (?, 'E', ?, ?, ?, 'DUPONT', 'C',"
                           " 'Commande Fournisseur [CF000001]', ?, ?)",
                           -1, &movement, nullptr);
        sqlite3_prepare_v2(db, "SELECT QttAppro, QttConso, PAMP FROM ElementStock WHERE CodeElem = ?", -1, &stock,
                           nullptr);
        sqlite3_prepare_v2(db, "UPDATE ElementStock SET QttAppro = ?, PAMP = ? WHERE CodeElem = ?", -1, &update,
                           nullptr);
        // Takes the write lock at once instead of at the first insert.
        bench::execRaw(db, "BEGIN IMMEDIATE");
        for (int n = 0; n < kMovements; ++n) {
            const QByteArray code = article(n);
            // SQLITE_STATIC makes no copy: code must stay alive until the step that uses it, and
            // each turn binds its own code before stepping.
            sqlite3_bind_text(type, 1, code.constData(), int(code.size()), SQLITE_STATIC);
            // The text is read only when a row came back, and compared before the reset, after
            // which its pointer is no longer valid.
            const bool supply = sqlite3_step(type) == SQLITE_ROW
                                && std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(type, 0)), "F") == 0;
            sqlite3_reset(type);
            if (!supply)
                continue;
            // The movement keeps the average and the stock it found.
            sqlite3_bind_text(stock, 1, code.constData(), int(code.size()), SQLITE_STATIC);
            // The result is not tested because freshStock gave each F article its stock row.
            sqlite3_step(stock);
            const double appro = sqlite3_column_double(stock, 0);
            const double held = appro - sqlite3_column_double(stock, 1);
            // Each term is rounded before the subtraction, which can differ from rounding the
            // difference: at two decimals, 1.006 less 0.004 gives 1.01 this way and 1.00 the
            // other. The average below uses the unrounded held.
            const double heldBefore = Arrondit(appro, quantities) - Arrondit(sqlite3_column_double(stock, 1), quantities);
            const double pamp = sqlite3_column_double(stock, 2);
            sqlite3_reset(stock);
            sqlite3_bind_text(movement, 1, code.constData(), int(code.size()), SQLITE_STATIC);
            sqlite3_bind_double(movement, 2, day);
            sqlite3_bind_double(movement, 3, quantity(n));
            sqlite3_bind_double(movement, 4, price(n));
            sqlite3_bind_double(movement, 5, pamp);
            sqlite3_bind_double(movement, 6, heldBefore);
            sqlite3_step(movement);
            sqlite3_reset(movement);
            const double average = held < 0 ? price(n)
                                   : Arrondit((pamp * held + quantity(n) * price(n)) / (held + quantity(n)), decimals);
            sqlite3_bind_double(update, 1, appro + quantity(n));
            // An average that is zero or negative is not stored; the former one stays.
            sqlite3_bind_double(update, 2, average > 0 ? average : pamp);
            sqlite3_bind_text(update, 3, code.constData(), int(code.size()), SQLITE_STATIC);
            sqlite3_step(update);
            sqlite3_reset(update);
        }
        bench::execRaw(db, "COMMIT");
        // All four are finalized before the handle closes, since sqlite3_close refuses while a
        // statement is left.
        sqlite3_finalize(update);
        sqlite3_finalize(stock);
        sqlite3_finalize(movement);
        sqlite3_finalize(type);
        state.PauseTiming();
        if (!sameTables(state, "raw"))
            break;
        state.ResumeTiming();
    }
    sqlite3_close(db);
}
BENCHMARK(BM_RawOrderIntoStock)->Unit(benchmark::kMillisecond)->Iterations(1);

[[maybe_unused]] const bool compared = bench::comparePair({"BM_OrderIntoStock", {"BM_RawOrderIntoStock"}});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
