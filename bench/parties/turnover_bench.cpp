/*
 * Fills a company file with invoices once, then times two ways of totalling one customer's: the
 * program's ChiffreAffairesClient and a prepared SQL SUM. Both benchmarks take the file from
 * invoices() before their loop starts, so the filling is never timed. The pair registered near the
 * end sets the program's time against that of the SQL, and main runs the whole through
 * bench::runBenchmarks.
 */
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/tables/Tables.h"
#include "parties/customers/MontantsClient.h"
#include "platform/dao/Database.h"
#include "support/CompanyFile.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

// The turnover of one customer among 200,000 invoices of 2,000 customers,
// next to one SQL SUM with the same conditions.
namespace {

constexpr int kInvoices = 200000;
constexpr int kCustomers = 2000;
// Invoice i belongs to customer i % 2000, so this one owns invoices 777, 2777 and so on up to
// 198777: 100 of the 200,000.
const char* const kCustomer = "C0000777";

struct Invoices : bench::CompanyFile {
    Invoices() : CompanyFile({"Client", "Facture"})
    {
        sqlite3* db = bench::openRawSqlite(path);
        // One transaction around all the inserts; without it SQLite would commit each row by
        // itself.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* row = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO Facture (Code, CodeClient, TotalTTC, Avoir, CalculEuro) VALUES (?, ?, ?, ?, ?)",
                           -1, &row, nullptr);
        for (int i = 0; i < kInvoices; ++i) {
            const QByteArray code = QStringLiteral("F%1").arg(i, 7, 10, QLatin1Char('0')).toUtf8();
            const QByteArray customer = QStringLiteral("C%1").arg(i % kCustomers, 7, 10, QLatin1Char('0')).toUtf8();
            sqlite3_bind_text(row, 1, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(row, 2, customer.constData(), -1, SQLITE_TRANSIENT);
            // The .125 leaves a half cent on each total, so the rounding to two decimals has work
            // to do.
            sqlite3_bind_double(row, 3, 100 + i % 997 + 0.125);
            sqlite3_bind_int(row, 4, i % 13 == 0 ? -1 : 0);
            sqlite3_bind_int(row, 5, i % 7 == 0 ? 0 : -1);
            sqlite3_step(row);
            sqlite3_reset(row);
        }
        sqlite3_finalize(row);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

Invoices& invoices()
{
    static Invoices i;
    return i;
}

void BM_ChiffreAffairesClient(benchmark::State& state)
{
    modal::ScopedResponder<messages::MessageRequest> silent([](const messages::MessageRequest&) { return 1; });
    auto db = OuvreBase({invoices().path});
    const ContexteMontants c{QString::fromLatin1(kCustomer), true, 6.55957, 2};
    for (auto _ : state)
        benchmark::DoNotOptimize(ChiffreAffairesClient(*db, c));
    FermeBase(db);
}
BENCHMARK(BM_ChiffreAffairesClient)->Unit(benchmark::kMillisecond);

void BM_TurnoverInSql(benchmark::State& state)
{
    sqlite3* db = bench::openRawSqlite(invoices().path);
    sqlite3_stmt* sum = nullptr;
    // Each total is rounded before the division and again after it. Invoice 777 holds 877.125 and
    // has CalculEuro 0, so it counts as 877.13 / 6.55957, rounded to 133.72. The divisor must stay
    // equal to the one in ContexteMontants above.
    sqlite3_prepare_v2(db,
                       "SELECT SUM(CASE WHEN Avoir <> 0 THEN -1 ELSE 1 END * CASE WHEN CalculEuro <> 0"
                       " THEN ROUND(TotalTTC, 2) ELSE ROUND(ROUND(TotalTTC, 2) / 6.55957, 2) END)"
                       " FROM Facture WHERE CodeClient = ?",
                       -1, &sum, nullptr);
    for (auto _ : state) {
        sqlite3_bind_text(sum, 1, kCustomer, -1, SQLITE_STATIC);
        sqlite3_step(sum);
        benchmark::DoNotOptimize(sqlite3_column_double(sum, 0));
        // The value is read before this reset, and the next bind needs it: SQLite refuses to bind
        // to a statement that is still running.
        sqlite3_reset(sum);
    }
    sqlite3_finalize(sum);
    sqlite3_close(db);
}
BENCHMARK(BM_TurnoverInSql)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool compared = bench::comparePair({"BM_ChiffreAffairesClient", {"BM_TurnoverInSql"}, 3});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
