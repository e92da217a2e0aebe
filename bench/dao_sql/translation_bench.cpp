/*
 * Times the translation of one list query, parsed anew or asked of translate again and again,
 * against running it. The three benchmarks share kListQuery, and RunListQuery executes the SQL
 * that translate returns for it on an in-memory table built by clientTable. The columns of that
 * table must therefore keep the names the query uses. Building the table and translating the text
 * happen before the timed loop, so only preparing and stepping are measured there.
 */
#include "platform/dao/sql/Parser.h"
#include "platform/dao/sql/Translate.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

// The translation of a list query against running it on 100,000 rows.
namespace {

// The brackets, the double-quoted text and the * wildcard are Access forms, which give the
// translation work to do.
const QString kListQuery = QStringLiteral(
    "SELECT Client.Code, Client.Nom, Client.CP, Client.Ville, Client.Tel FROM Client"
    " WHERE ([Client].[Nom] LIKE \"DU*\") AND [Client].[CP] BETWEEN '01000' AND '99999'"
    " ORDER BY Client.Nom");

void TranslateFirstTime(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(dao::sql::Parser(kListQuery, 3075).statement());
}
BENCHMARK(TranslateFirstTime);

void TranslateCached(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(dao::sql::translate(kListQuery));
}
BENCHMARK(TranslateCached);

sqlite3* clientTable(int rows)
{
    // The database lives only as long as this connection, which the caller must close.
    sqlite3* db = bench::openRawSqlite(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_exec(db,
                 "CREATE TABLE Client (Code TEXT COLLATE FRNOCASE PRIMARY KEY, Nom TEXT COLLATE FRNOCASE,"
                 " CP TEXT COLLATE FRNOCASE, Ville TEXT COLLATE FRNOCASE, Tel TEXT COLLATE FRNOCASE);"
                 "CREATE INDEX ClientNom ON Client (Nom);",
                 nullptr, nullptr, nullptr);
    // Four of the eight names begin with Du, so the LIKE keeps about half the rows when case is
    // ignored.
    static const char* const names[] = {"Dupont", "Durand", "Martin", "Bernard", "Dubois", "Petit", "Dumas", "Leroy"};
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Client VALUES (?, ?, ?, ?, ?)", -1, &insert, nullptr);
    for (int i = 0; i < rows; ++i) {
        const QByteArray code = QByteArray::number(i).rightJustified(8, '0');
        const QByteArray nom = QByteArray(names[i % 8]) + ' ' + QByteArray::number(i);
        // Gives 01000 to 94999, padded to five digits, so each row passes the BETWEEN of the
        // query: i = 12 gives 95028 % 94000 + 1000 = 2028, so 02028.
        const QByteArray cp = QByteArray::number(1000 + (i * 7919) % 94000).rightJustified(5, '0');
        // These arrays die at the end of each turn, so SQLite must copy them; the two literals
        // below outlive the statement and can be bound as static.
        sqlite3_bind_text(insert, 1, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, nom.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, cp.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, "Lyon", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 5, "0478000000", -1, SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return db;
}

// Prepares and steps the whole result, as a list window that counts its rows.
void RunListQuery(benchmark::State& state)
{
    sqlite3* db = clientTable(100000);
    const QByteArray sql = dao::sql::translate(kListQuery).sql.toUtf8();
    int64_t rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        // Set back on each turn, so the counter shows the rows of one run and not their total.
        rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            ++rows;
        sqlite3_finalize(st);
    }
    state.counters["rows"] = double(rows);
    sqlite3_close(db);
}
BENCHMARK(RunListQuery)->Unit(benchmark::kMillisecond);

// The first translation of a query against running it.
[[maybe_unused]] const bool compared = bench::comparePair({"TranslateFirstTime", {"RunListQuery"}});

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
