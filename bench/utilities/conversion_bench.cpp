/*
 * Times the program's conversion of old due dates against hand-written SQLite doing the same work,
 * and checks that both leave the same rows. One company file, built on first use and shared by the
 * two benchmarks, holds the old invoices and due dates. Each benchmark empties the target table
 * with its timer paused, fills it, then hands a digest of chosen columns to the support code to be
 * set against the other side's. The emptying touches nothing but the target table. The pair is
 * registered by name during static initialisation, before main starts the runs.
 */
#include "company/settings/EtatEdition.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "schema/writer/TemplateWriter.h"
#include "support/CompanyFile.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"
#include "support/TableDigest.h"
#include "utilities/reorganisation/ReorganiseDossier.h"

#include <QCoreApplication>
#include <QHash>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <functional>
#include <vector>

// An old company holding 50,000 old due dates, half of customer invoices and
// half of supplier invoices (two terms each), converted to the current due
// dates next to raw SQLite doing the same reads (the old due dates in their
// index order, the invoices' term fields, the keys already converted) and
// writing the same rows, from the values read, by prepared inserts.
namespace {

constexpr int kDueDates = 50000;
// One pass of the filling loop writes four due dates, two for a customer invoice and two for a
// supplier one, so kDueDates must stay a multiple of 4: 50,000 gives 12,500 invoices of each kind.
constexpr int kInvoices = kDueDates / 4;

schema::TableDecl oldDueDates()
{
    schema::TableDecl t(QStringLiteral("Echeance"));
    t.text("Piece", 8).zeroLength();
    t.text("TypeTiers", 1).zeroLength();
    t.integer("Numero");
    t.text("Code", 8).zeroLength();
    t.real("Montant");
    t.boolean("CalculEuro");
    t.date("DateE");
    t.text("Libelle", 50).zeroLength();
    t.text("typeModeR", 1).zeroLength();
    t.date("DateP");
    t.real("MontantRegle");
    t.longInt("Lien");
    t.byte("Relance");
    t.counter("Ordre");
    t.primaryKey("Ordre");
    // The raw side's ORDER BY names these four columns in the same order. Change the two together,
    // or SQLite may have to sort the rows instead of walking the index.
    t.index("Echeance", "TypeTiers;Piece;Numero;Ordre");
    return t;
}

schema::TableDecl supplierInvoices()
{
    schema::TableDecl t(QStringLiteral("FactureFour"));
    t.text("Code", 8).isRequired();
    t.boolean("CalculEuro");
    for (const char* f : {"NetAPayer", "TotalNet", "MontantComptant", "MontantEch1", "MontantEch2"})
        t.real(QString::fromLatin1(f));
    t.primaryKey("Code");
    t.index("Code", "Code", true);
    return t;
}

// Pads the number to six digits: code("F", 12) gives F000012, seven characters, within the 8 that
// Piece and Code are declared with.
QByteArray code(const char* prefix, int n)
{
    return QByteArray(prefix) + QByteArray::number(n).rightJustified(6, '0');
}

struct OldCompany : bench::CompanyFile {
    OldCompany() : CompanyFile({"Facture", "FinancEcheancier", "FinancModeReg", "FinancModeRegLig", "SysDroits"})
    {
        {
            // The inner block ends the engine's use of the file before the raw connection opens
            // it. The tables must exist by then, since the inserts are prepared against them.
            auto db = dao::OpenDatabase(path);
            schema::createTable(*db, oldDueDates());
            schema::createTable(*db, supplierInvoices());
            db->Close();
        }
        // The rows go straight to the file: the setting-up is not what is measured.
        sqlite3* db = bench::openRawSqlite(path);
        // One transaction holds all 75,000 inserts (12,500 + 12,500 + 50,000); without it SQLite
        // would commit after each of them.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* customer = nullptr;
        sqlite3_stmt* supplier = nullptr;
        sqlite3_stmt* due = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Facture (Code, TotalTTC, NetAPayer) VALUES (?, 100, 100)", -1, &customer,
                           nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO FactureFour (Code, NetAPayer, TotalNet, MontantComptant, MontantEch1) "
                               "VALUES (?, 100, 100, 30, 70)", -1, &supplier, nullptr);
        // Dates as the engine stores them: a day number (31 March 2001).
        sqlite3_prepare_v2(db, "INSERT INTO Echeance (Piece, TypeTiers, Numero, Code, Montant, DateE, Libelle) "
                               "VALUES (?, ?, ?, 'T1', 50, 36981, 'Terme')", -1, &due, nullptr);
        for (int i = 0; i < kInvoices; ++i) {
            const QByteArray f = code("F", i), a = code("A", i);
            // SQLITE_TRANSIENT makes SQLite copy the code at once, as f and a last for one pass.
            // The tiers letter below is a literal, so it can be bound as static.
            sqlite3_bind_text(customer, 1, f.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(customer);
            sqlite3_reset(customer);
            sqlite3_bind_text(supplier, 1, a.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(supplier);
            sqlite3_reset(supplier);
            // Each invoice gets terms 1 and 2, of 50 each. The raw side later turns the letters C
            // and F into the document types FC and FF.
            for (const auto& [piece, tiers] : {std::pair{f, "C"}, std::pair{a, "F"}})
                for (int numero = 1; numero <= 2; ++numero) {
                    sqlite3_bind_text(due, 1, piece.constData(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text(due, 2, tiers, -1, SQLITE_STATIC);
                    sqlite3_bind_int(due, 3, numero);
                    sqlite3_step(due);
                    sqlite3_reset(due);
                }
        }
        sqlite3_finalize(customer);
        sqlite3_finalize(supplier);
        sqlite3_finalize(due);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

// The file is built at the first call, which the benchmarks make with the timer paused, so filling
// it is not counted.
OldCompany& oldCompany()
{
    static OldCompany c;
    return c;
}

// Gives each side an empty target to fill. It uses a connection of its own, closed again before
// the side under test opens the file.
void emptyDueDates()
{
    sqlite3* db = bench::openRawSqlite(oldCompany().path);
    sqlite3_exec(db, "DELETE FROM FinancEcheancier", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The due dates both sides write, by the columns the raw side fills from
// what it read.
bool sameDueDates(benchmark::State& state, const char* side)
{
    return bench::sameTablesAsOtherSide(
        state, "due dates", side,
        bench::tablesDigest(oldCompany().path, {"SELECT TypeDoc, NumeroDoc, CodeTiers, NLigne, MontantEcheance,"
                                                " DateEcheance, LibelleEcheance FROM FinancEcheancier"}));
}

void BM_ReorganiseDossier(benchmark::State& state)
{
    LinkTables& links = linkTables();
    links.schedule = QStringLiteral("FinancEcheancier");
    links.modeReg = QStringLiteral("FinancModeReg");
    links.paymentModeLines = QStringLiteral("FinancModeRegLig");
    for (auto _ : state) {
        state.PauseTiming();
        emptyDueDates();
        auto db = OuvreBase({oldCompany().path});
        setCompanyDatabase(db);
        state.ResumeTiming();
        ReorganiseDossier(12999);
        state.PauseTiming();
        // The current company database is cleared before db is closed, so that it does not go on
        // naming a closed one. The digest then reads the file by its path.
        setCompanyDatabase(nullptr);
        FermeBase(db);
        if (!sameDueDates(state, "program"))
            break;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReorganiseDossier)->Unit(benchmark::kMillisecond)->Iterations(1);

// Steps a query to its end, every column of every row fetched; the rows' count.
int readAll(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& row = {})
{
    sqlite3_stmt* st = nullptr;
    // A query that cannot be prepared leaves st null; stepping null is an error and not a row, so
    // the result is 0.
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        // Asking for the value makes SQLite decode it, and DoNotOptimize keeps the compiler from
        // dropping the fetch, so a query without a callback still costs a full read.
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            benchmark::DoNotOptimize(sqlite3_column_type(st, c) == SQLITE_TEXT ? sqlite3_column_bytes(st, c)
                                                                                : sqlite3_column_double(st, c));
        if (row)
            row(st);
    }
    sqlite3_finalize(st);
    return rows;
}

// Copies the bytes out, because SQLite's pointer does not outlast the next step. A number comes
// back as its text, and NULL as an empty array.
QByteArray columnBytes(sqlite3_stmt* st, int c)
{
    return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
}

void BM_RawReadsAndPreparedInserts(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        emptyDueDates();
        state.ResumeTiming();
        sqlite3* db = bench::openRawSqlite(oldCompany().path);
        struct Old {
            QByteArray piece, tiers, code, label, date;
            int numero;
            double amount;
        };
        std::vector<Old> old;
        readAll(db, "SELECT count(*) FROM Echeance", [&](sqlite3_stmt* st) { old.reserve(std::size_t(sqlite3_column_int(st, 0))); });
        readAll(db, "SELECT Piece, TypeTiers, Numero, Code, Montant, CalculEuro, DateE, Libelle, typeModeR, DateP,"
                    " MontantRegle, Lien, Relance, Ordre FROM Echeance ORDER BY TypeTiers, Piece, Numero, Ordre",
                [&](sqlite3_stmt* st) {
                    // The values follow the order of the struct's fields, not of the query: column
                    // 7 is the label, 6 the date, 2 the number and 4 the amount.
                    old.push_back({columnBytes(st, 0), columnBytes(st, 1), columnBytes(st, 3), columnBytes(st, 7),
                                   columnBytes(st, 6), sqlite3_column_int(st, 2), sqlite3_column_double(st, 4)});
                });
        // One map serves both kinds of invoice because their codes start with different letters, F
        // and A.
        QHash<QByteArray, double> terms;
        // The fields of the conversion that these tables hold.
        readAll(db, "SELECT RG, Code FROM Facture",
                [&](sqlite3_stmt* st) { terms.insert(columnBytes(st, 1), 100 - sqlite3_column_double(st, 0)); });
        // Column 3 is MontantEch1, 70 for each supplier invoice here; the other amounts are
        // fetched but not kept.
        readAll(db, "SELECT CalculEuro, NetAPayer, MontantComptant, MontantEch1, MontantEch2, Code FROM FactureFour",
                [&](sqlite3_stmt* st) { terms.insert(columnBytes(st, 5), sqlite3_column_double(st, 3)); });
        readAll(db, "SELECT TypeDoc, NumeroDoc, NLigne FROM FinancEcheancier");
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO FinancEcheancier (TypeDoc, NumeroDoc, CodeTiers, NLigne, PourcentageEcheance, "
                           "MontantEcheance, CodeDevise, DateEcheance, LibelleEcheance, ModeDeReglement, "
                           "EcheanceManuelle, FlRG, Ech_NumeroEcheance, Ech_DateP, Ech_MontantRegle, Ech_Lien, "
                           "Ech_Relance) VALUES (?, ?, ?, ?, ?, ?, 'F', ?, ?, '', 0, 0, ?, NULL, 0, 0, 0)",
                           -1, &st, nullptr);
        for (const Old& o : old) {
            // A piece missing from the map gives 0, and the percentage is then 0. Otherwise the
            // amount is taken as a share of 100: 100 * 50 / 100 = 50 for each term.
            const double term = terms.value(o.piece);
            sqlite3_bind_text(st, 1, o.tiers == "C" ? "FC" : "FF", -1, SQLITE_STATIC);
            // Static binding saves a copy: old is not changed during the loop and outlives the
            // statement.
            sqlite3_bind_text(st, 2, o.piece.constData(), int(o.piece.size()), SQLITE_STATIC);
            sqlite3_bind_text(st, 3, o.code.constData(), int(o.code.size()), SQLITE_STATIC);
            sqlite3_bind_int(st, 4, o.numero);
            sqlite3_bind_double(st, 5, term != 0 ? 100 * o.amount / 100 : 0);
            sqlite3_bind_double(st, 6, o.amount);
            sqlite3_bind_text(st, 7, o.date.constData(), int(o.date.size()), SQLITE_STATIC);
            sqlite3_bind_text(st, 8, o.label.constData(), int(o.label.size()), SQLITE_STATIC);
            sqlite3_bind_int(st, 9, o.numero);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        state.PauseTiming();
        if (!sameDueDates(state, "raw"))
            break;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RawReadsAndPreparedInserts)->Unit(benchmark::kMillisecond)->Iterations(1);

// Both strings repeat the names of the benchmark functions and have to follow a renaming. The
// constant is there so that the call runs before main.
[[maybe_unused]] const bool compared =
    bench::comparePair({"BM_ReorganiseDossier", {"BM_RawReadsAndPreparedInserts"}, 3.0});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
