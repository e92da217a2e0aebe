/*
 * Fills a company file with estimates and invoices, then times the dashboard's figures for 2026
 * and, next to them, two plain SQL queries grouping the same tables. Both benchmarks read the one
 * file that company() builds on its first call, through the DAO layer on one side and a raw SQLite
 * connection on the other. The rows, the period asked for and the bounds in the SQL must agree, or
 * the two would no longer cover the same documents.
 */
#include "core/tables/Tables.h"
#include "jobs/analyses/Dashboard.h"
#include "platform/dao/Database.h"
#include "support/CompanyFile.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

// The dashboard over a year of 50,000 estimates and 50,000 invoices (one
// in ten a credit note, one in four following a progress invoice, one in
// twenty in francs), next to the two grouped queries alone.
namespace {

// The count for each of the two tables, so the file holds 100,000 documents.
constexpr int kDocuments = 50000;

// The base class is constructed first and supplies the path that this constructor opens to fill
// the two tables.
struct Company : bench::CompanyFile {
    Company() : CompanyFile({"Devis", "Facture"})
    {
        sqlite3* db = bench::openRawSqlite(path);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (const char* table : {"Devis", "Facture"}) {
            sqlite3_stmt* st = nullptr;
            // The parameters are numbered so that one run of binds serves both tables. Estimates
            // leave out ?4 and ?5 and invoices leave out ?3; SQLite still accepts a value for
            // those, as their numbers are below the highest one used, ?14.
            const bool invoices = QByteArray(table) == "Facture";
            // Only estimates have a state; only invoices a credit-note flag and a
            // previous invoice.
            const QByteArray sql = QByteArray("INSERT INTO ") + table
                                   + (invoices ? " (Code, Date, Avoir, FacPrec," : " (Code, Date, Etat,")
                                   + " DossierEuro, CalculEuro, TotalDeb, TotalPR, TotalPv, TotalHT, TotalHTNet,"
                                     " TotalTVA, TotalTTC) VALUES (?1, ?2, "
                                   + (invoices ? "?4, ?5, " : "?3, ") + "?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)";
            if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
                qFatal("%s", sqlite3_errmsg(db));
            for (int n = 0; n < kDocuments; ++n) {
                const QByteArray code = (invoices ? "F" : "D") + QByteArray::number(100000 + n);
                // An invoice with n % 4 = 1 names the one just before it: F100005 follows F100004.
                // The others get an empty text. Some are credit notes as well, such as n = 9,
                // which meets both conditions.
                const QByteArray previous = invoices && n % 4 == 1 ? "F" + QByteArray::number(100000 + n - 1) : "";
                const double ht = 1000 + n % 997;
                // One document in twenty is in francs, 2,500 per table, and both currency flags
                // below take this same value.
                const bool euro = n % 20 != 0;
                sqlite3_bind_text(st, 1, code.constData(), -1, SQLITE_TRANSIENT);
                // n % 365 keeps the dates between 46023 and 46387, so all the documents fall
                // within the period of both benchmarks.
                sqlite3_bind_double(st, 2, 46023 + n % 365); // the days of 2026 as the engine stores them
                // Six states, 0 to 5, stored as text. The temporary array is gone once the call
                // ends, so SQLite has to copy it.
                sqlite3_bind_text(st, 3, QByteArray::number(n % 6).constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(st, 4, invoices && n % 10 == 9 ? -1 : 0); // the engine stores True as -1
                sqlite3_bind_text(st, 5, previous.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(st, 6, euro ? -1 : 0);
                sqlite3_bind_int(st, 7, euro ? -1 : 0);
                sqlite3_bind_double(st, 8, ht * 0.5);
                sqlite3_bind_double(st, 9, ht * 0.6);
                sqlite3_bind_double(st, 10, ht);
                sqlite3_bind_double(st, 11, ht);
                sqlite3_bind_double(st, 12, ht * 0.98);
                sqlite3_bind_double(st, 13, ht * 0.2);
                sqlite3_bind_double(st, 14, ht * 1.2);
                sqlite3_step(st);
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

Company& company()
{
    // Built once, on the first call. Both benchmarks call company() ahead of their loop, so
    // filling the file is not timed.
    static Company c;
    return c;
}

void BM_TableauDeBord(benchmark::State& state)
{
    std::shared_ptr<dao::Database> db = OuvreBase({company().path});
    for (auto _ : state) {
        // The whole of 2026, the same days as the bounds 46023 and 46388 (excluded) in the grouped
        // queries.
        const analyses::DashboardFigures f =
            analyses::dashboardFigures(*db, QDate(2026, 1, 1), QDate(2026, 12, 31), analyses::DashboardCurrency());
        state.counters["invoices"] = f.factures[0].count + f.factures[1].count;
    }
    FermeBase(db);
}
BENCHMARK(BM_TableauDeBord)->Unit(benchmark::kMillisecond)->Iterations(1);

// The estimates and the invoices grouped by the engine, converted alike.
void BM_GroupedQueries(benchmark::State& state)
{
    sqlite3* db = bench::openRawSqlite(company().path);
    // Amounts in francs are divided by 6.55957, the fixed rate to the euro, so 655.957 francs
    // count as 100. TotalDeb and TotalPR go by DossierEuro, the other totals by CalculEuro. A
    // stored -1 counts as true in the CASE. The first query gives a row per state, the second a
    // row for each value of Avoir.
    const char* const queries[] = {
        "SELECT Count(*), Etat, Sum(TotalDeb / CASE WHEN DossierEuro THEN 1 ELSE 6.55957 END),"
        " Sum(TotalPR / CASE WHEN DossierEuro THEN 1 ELSE 6.55957 END),"
        " Sum(TotalPv / CASE WHEN CalculEuro THEN 1 ELSE 6.55957 END),"
        " Sum(TotalHT / CASE WHEN CalculEuro THEN 1 ELSE 6.55957 END),"
        " Sum(TotalHTNet / CASE WHEN CalculEuro THEN 1 ELSE 6.55957 END),"
        " Sum(TotalTVA / CASE WHEN CalculEuro THEN 1 ELSE 6.55957 END),"
        " Sum(TotalTTC / CASE WHEN CalculEuro THEN 1 ELSE 6.55957 END)"
        " FROM Devis WHERE Date >= 46023 AND Date < 46388 GROUP BY Etat ORDER BY Etat",
        "SELECT Count(*), Avoir, Sum(TotalDeb / CASE WHEN DossierEuro THEN 1 ELSE 6.55957 END),"
        " Sum(TotalPR / CASE WHEN DossierEuro THEN 1 ELSE 6.55957 END),"
        " Sum(TotalPv / CASE WHEN CalculEuro THEN 1 ELSE 6.55957 END),"
        " Sum(TotalHT / CASE WHEN CalculEuro THEN 1 ELSE 6.55957 END),"
        " Sum(TotalHTNet / CASE WHEN CalculEuro THEN 1 ELSE 6.55957 END),"
        " Sum(TotalTVA / CASE WHEN CalculEuro THEN 1 ELSE 6.55957 END),"
        " Sum(TotalTTC / CASE WHEN CalculEuro THEN 1 ELSE 6.55957 END)"
        " FROM Facture WHERE Date >= 46023 AND Date < 46388 GROUP BY Avoir",
    };
    for (auto _ : state) {
        double sum = 0;
        for (const char* sql : queries) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
            // Columns count from 0, so number 5 is the sum of TotalHT. Stepping to the end makes
            // SQLite produce all the groups.
            while (sqlite3_step(st) == SQLITE_ROW)
                sum += sqlite3_column_double(st, 5);
            sqlite3_finalize(st);
        }
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_GroupedQueries)->Unit(benchmark::kMillisecond)->Iterations(1);

// Runs during static initialisation, so the pair is declared before main starts the benchmarks.
[[maybe_unused]] const bool compared = bench::comparePair({"BM_TableauDeBord", {"BM_GroupedQueries"}, 2.0});

} // namespace

int main(int argc, char** argv)
{
    // Created before any benchmark runs and kept until main returns. The company file is built on
    // demand, so that also happens with the application object in place.
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
