/*
 * Times the program's explosion of estimate lines into a forecast work table against plain SQLite
 * statements on the same company file. estimates() builds that file at its first call and both
 * benchmarks share it, each writing to a work table of its own. The raw side takes its rows ready
 * made from explodedRows(), which runs the program's own explosion before the timed loop starts.
 * After its loop each benchmark hands a digest of its table to sameTablesAsOtherSide, so both have
 * to finish on the same last estimate.
 */
#include "core/settings/DocumentSettings.h"
#include "core/tables/Tables.h"
#include "estimate_tools/consumption/ForecastFill.h"
#include "estimate_tools/consumption/ForecastTable.h"
#include "platform/dao/Database.h"
#include "support/CompanyFile.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"
#include "support/TableDigest.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

// 200 estimates of 500 lines each exploded into the work table one after
// the other, as an edition of all estimates does, next to raw SQLite doing
// the same reads (the main suppliers once, each estimate's header and lines)
// and the same writes (the table emptied, the same rows inserted, committed).
namespace {

// Fewer in a smoke run, which asks only whether both sides run and agree.
int estimateCount()
{
    return bench::smokeRun() ? 20 : 200;
}
// Keep it a multiple of 50: the layout below repeats every 50 lines, and another value would cut
// the last section short.
constexpr int kLines = 500;
constexpr int kArticles = 300;

// Padding to five digits keeps the text order of the codes the same as their numeric order.
QString estimateCode(int i) { return QStringLiteral("D%1").arg(i, 5, 10, QLatin1Char('0')); }
// The modulo lets callers pass a running number: 313 gives A013, so every line names an article
// that was inserted.
QByteArray articleCode(int i) { return QStringLiteral("A%1").arg(i % kArticles, 3, 10, QLatin1Char('0')).toUtf8(); }

// Each estimate: ten sections of 50 lines, each a work of eight components
// (a sub-work among them) then supplies, labour and equipment; one article
// in two buys from a main supplier.
struct Estimates : bench::CompanyFile {
    Estimates() : CompanyFile({"DefSte", "Devis", "DevisLigne", "ElementArt", "ElementPrixAchat", "Fournisseur"})
    {
        sqlite3* db = bench::openRawSqlite(path);
        // One transaction for the whole fill, up to 100,000 lines; without it SQLite would commit
        // after each row.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* art = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO ElementArt (Code, Type, PA, NumPA) VALUES (?, 'F', 3, 1)", -1, &art, nullptr);
        sqlite3_stmt* pa = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO ElementPrixAchat (CodeElem, NumPA, CodeFour) VALUES (?, 1, 'FOUR')", -1,
                           &pa, nullptr);
        for (int i = 0; i < kArticles; ++i) {
            const QByteArray code = articleCode(i);
            // The article code is the only parameter of both statements, so one loop feeds them.
            // Odd articles get no price row: A000 has the supplier FOUR, while A001 drops out of
            // the inner join the raw side reads.
            for (sqlite3_stmt* st : {art, pa}) {
                if (st == pa && i % 2)
                    continue;
                // SQLITE_TRANSIENT has SQLite copy the bytes, since the statement outlives this
                // pass's code.
                sqlite3_bind_text(st, 1, code.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_step(st);
                // A stepped statement must be reset before it is bound again, or SQLite refuses
                // the bind as misuse.
                sqlite3_reset(st);
            }
        }
        sqlite3_finalize(art);
        sqlite3_finalize(pa);
        sqlite3_stmt* devis = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Devis (Code, Nom, DossierEuro, CalculEuro) VALUES (?, 'Client', 0, 0)", -1,
                           &devis, nullptr);
        sqlite3_stmt* ligne = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO DevisLigne (Code, NumLig, Type, NivTr, NivOuv, IdTranche, CodeElem, Libelle,"
                           " Qte, Temps, Deb, Unite, FourSsTrait, Variante)"
                           " VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, 1.5, 4.25, 'u', ?, 0)",
                           -1, &ligne, nullptr);
        for (int d = 0; d < estimateCount(); ++d) {
            const QByteArray code = estimateCode(d).toUtf8();
            sqlite3_bind_text(devis, 1, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(devis);
            sqlite3_reset(devis);
            for (int n = 0; n < kLines; ++n) {
                // The place in the section decides the type. 0 is the section row T and 1 the work
                // O; 2 to 4 are F, M, F at level 1; 5 is the sub-work o and 6 to 9 are M, F, F, M,
                // all at level 2. From 10 on the level is 0: multiples of 7 give M, other
                // multiples of 11 give A, the rest F, so 14 is M, 22 is A and 23 is F.
                const int at = n % 50;
                const char* type = "F";
                int nivOuv = 0;
                if (at == 0) {
                    type = "T";
                } else if (at == 1) {
                    type = "O";
                    nivOuv = 1;
                } else if (at <= 9) {
                    type = at == 5 ? "o" : at % 3 ? "F" : "M";
                    nivOuv = at >= 5 ? 2 : 1;
                } else {
                    type = at % 7 == 0 ? "M" : at % 11 == 0 ? "A" : "F";
                }
                const QByteArray id = QByteArray::number(n / 50 + 10);
                const QByteArray elem = articleCode(d * 13 + n);
                const QByteArray libelle = "Fourniture et pose, ligne " + QByteArray::number(n);
                sqlite3_bind_text(ligne, 1, code.constData(), -1, SQLITE_TRANSIENT);
                // Counted from 1, because the raw side's query leaves out lines whose NumLig is
                // not above 0.
                sqlite3_bind_int(ligne, 2, n + 1);
                sqlite3_bind_text(ligne, 3, type, -1, SQLITE_STATIC);
                sqlite3_bind_int(ligne, 4, nivOuv);
                sqlite3_bind_text(ligne, 5, id.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(ligne, 6, elem.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(ligne, 7, libelle.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(ligne, 8, 1 + n % 4);
                sqlite3_bind_text(ligne, 9, n % 17 == 0 ? "SOUSTR" : "", -1, SQLITE_STATIC);
                sqlite3_step(ligne);
                sqlite3_reset(ligne);
            }
        }
        sqlite3_finalize(devis);
        sqlite3_finalize(ligne);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

Estimates& estimates()
{
    // Built on first use and not at load time, so main has already created the QCoreApplication.
    static Estimates e;
    return e;
}

// Opening the company, making the work table and taking the digest all stay outside the timed
// loop.
void BM_FillForecastTable(benchmark::State& state)
{
    // explodedRows() sets the same value before it computes the currency factor; the two must
    // agree, or the amounts could differ between the sides.
    documentSettings().DossierEuro = false;
    std::shared_ptr<dao::Database> db = OuvreBase({estimates().path});
    const QString table = consumption::forecastTableName(QStringLiteral("01"));
    consumption::ForecastLabels labels;
    consumption::fillForecastTable(*db, table, estimateCode(0), labels); // the table made once
    for (auto _ : state) {
        consumption::MainSuppliers suppliers; // one edition's
        for (int d = 0; d < estimateCount(); ++d)
            benchmark::DoNotOptimize(consumption::fillForecastTable(*db, table, estimateCode(d), labels, &suppliers));
    }
    // Each side's work table holds the last estimate's rows.
    bench::sameTablesAsOtherSide(state, "forecast", "program", bench::tablesDigest(estimates().path, {table}));
    // Dropped only after the digest above has read it.
    consumption::dropForecastTable(*db, table);
    FermeBase(db);
}
// One iteration is already a whole edition of every estimate.
BENCHMARK(BM_FillForecastTable)->Unit(benchmark::kMillisecond)->Iterations(1);

// A row of the work table as raw SQLite binds it.
struct RawRow {
    // flagSsTrait is -1 for true and 0 for false.
    int numTranche, flagSsTrait, nivTr, nivOuv, numOuvrage;
    // Converted to UTF-8 beforehand so the timed loop converts nothing. SQLite is given pointers
    // to these bytes, so they must stay alive and unchanged while the inserts run.
    QByteArray type, code, libelle, unite, ssTrait;
    double qtt, debourse, debourseTot;
};

// The rows the explosion writes for each estimate, worked out once outside
// the timing: the raw side inserts them as they are.
const std::vector<std::vector<RawRow>>& explodedRows()
{
    // Computed once and kept until the program ends; element d holds the rows of estimateCode(d),
    // the index the raw loop uses.
    static const std::vector<std::vector<RawRow>> rows = [] {
        documentSettings().DossierEuro = false;
        std::shared_ptr<dao::Database> db = OuvreBase({estimates().path});
        consumption::MainSuppliers suppliers;
        std::vector<std::vector<RawRow>> all;
        for (int d = 0; d < estimateCount(); ++d) {
            bool devisEuro = false;
            // This call fills devisEuro, so the rules, whose currency factor depends on it, can
            // only be built afterwards.
            const auto lines = consumption::readForecastLines(*db, estimateCode(d), devisEuro);
            consumption::ForecastLabels labels;
            const DocumentSettings& s = documentSettings();
            const consumption::ExplodeRules rules{consumption::currencyFactor(devisEuro, s.DossierEuro, s.TauxEuro),
                                                  s.DecPU, s.DecQte};
            auto& out = all.emplace_back();
            for (consumption::ForecastRow& r : consumption::explodeLines(*lines, rules, labels)) {
                // Rows that have a code but no ssTrait take the article's main supplier, cut to 8
                // characters. It is settled here so that the raw side has no lookup to do between
                // its inserts.
                if (r.ssTrait.isEmpty() && !r.code.isEmpty())
                    r.ssTrait = suppliers.of(*db, r.code).left(8);
                out.push_back({r.numTranche, r.flagSsTrait ? -1 : 0, r.nivTr, r.nivOuv, r.numOuvrage,
                               QString(r.type).toUtf8(), r.code.toUtf8(), r.libelle.toUtf8(), r.unite.toUtf8(),
                               r.ssTrait.toUtf8(), r.qtt, r.debourse, r.debourseTot});
            }
        }
        // The raw side's own work table, made as the subject makes its own.
        consumption::emptyForecastTable(*db, consumption::forecastTableName(QStringLiteral("02")));
        FermeBase(db);
        return all;
    }();
    return rows;
}

void bindText(sqlite3_stmt* st, int column, const QByteArray& text)
{
    // SQLITE_STATIC means no copy: the text must live until the statement has been stepped. An
    // empty QByteArray still gives a valid pointer, so it is stored as empty text and not as NULL.
    sqlite3_bind_text(st, column, text.constData(), int(text.size()), SQLITE_STATIC);
}

// The same reads and writes as the explosion, with nothing in between: the
// main suppliers read once, then for each estimate its header and the
// columns of its lines, each value fetched, the work table emptied and the
// estimate's rows inserted in one transaction.
void BM_RawSqliteReadAndWriteRows(benchmark::State& state)
{
    // Must come before the statements are prepared: the first call also makes TempPrev02, and an
    // INSERT into a table that does not exist cannot be prepared.
    const std::vector<std::vector<RawRow>>& rows = explodedRows();
    sqlite3* db = bench::openRawSqlite(estimates().path);
    sqlite3_stmt* suppliers = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT p.CodeElem, p.CodeFour FROM ElementArt AS a INNER JOIN ElementPrixAchat AS p"
                       " ON (p.CodeElem = a.Code AND p.NumPA = a.NumPA)",
                       -1, &suppliers, nullptr);
    sqlite3_stmt* header = nullptr;
    sqlite3_prepare_v2(db, "SELECT DossierEuro FROM Devis WHERE Code = ?", -1, &header, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO TempPrev02 (NumTranche, Type, Code, Libelle, Qtt, Debourse, Unite, SSTrait,"
                       " DebourseTot, FlagSSTrait, NivTr, NivOuv, NumOuvrage)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &insert, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT Type, NivTr, NivOuv, IdTranche, CodeElem, Libelle, Qte, Temps, Deb, Unite, FourSsTrait,"
                       " Variante FROM DevisLigne WHERE Code = ? AND NumLig > 0 ORDER BY NumLig",
                       -1, &st, nullptr);
    for (auto _ : state) {
        double found = 0;
        while (sqlite3_step(suppliers) == SQLITE_ROW)
            found += sqlite3_column_bytes(suppliers, 0) + sqlite3_column_bytes(suppliers, 1);
        // Ends this read and rewinds the statement for another iteration.
        sqlite3_reset(suppliers);
        benchmark::DoNotOptimize(found);
        for (int d = 0; d < estimateCount(); ++d) {
            const QByteArray code = estimateCode(d).toUtf8();
            sqlite3_bind_text(header, 1, code.constData(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(header) == SQLITE_ROW)
                benchmark::DoNotOptimize(sqlite3_column_int(header, 0));
            sqlite3_reset(header);
            sqlite3_bind_text(st, 1, code.constData(), -1, SQLITE_TRANSIENT);
            double sum = 0;
            while (sqlite3_step(st) == SQLITE_ROW) {
                // Columns are fetched by kind: these six are text, then come the integers NivTr,
                // NivOuv and Variante, then the reals Qte, Temps and Deb. The sum gives each value
                // a use, so the compiler cannot drop the fetches.
                for (int c : {0, 3, 4, 5, 9, 10})
                    sum += sqlite3_column_bytes(st, c) + (sqlite3_column_text(st, c) != nullptr);
                for (int c : {1, 2, 11})
                    sum += sqlite3_column_int(st, c);
                for (int c : {6, 7, 8})
                    sum += sqlite3_column_double(st, c);
            }
            sqlite3_reset(st);
            benchmark::DoNotOptimize(sum);
            // Runs before BEGIN and so commits on its own; the transaction that follows spares a
            // commit per inserted row.
            sqlite3_exec(db, "DELETE FROM TempPrev02", nullptr, nullptr, nullptr);
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            for (const RawRow& r : rows[std::size_t(d)]) {
                sqlite3_bind_int(insert, 1, r.numTranche);
                bindText(insert, 2, r.type);
                bindText(insert, 3, r.code);
                bindText(insert, 4, r.libelle);
                sqlite3_bind_double(insert, 5, r.qtt);
                sqlite3_bind_double(insert, 6, r.debourse);
                bindText(insert, 7, r.unite);
                bindText(insert, 8, r.ssTrait);
                sqlite3_bind_double(insert, 9, r.debourseTot);
                sqlite3_bind_int(insert, 10, r.flagSsTrait);
                sqlite3_bind_int(insert, 11, r.nivTr);
                sqlite3_bind_int(insert, 12, r.nivOuv);
                sqlite3_bind_int(insert, 13, r.numOuvrage);
                // A refused insert marks the benchmark as failed, but the loop still runs to its
                // end.
                if (sqlite3_step(insert) != SQLITE_DONE)
                    state.SkipWithError("insert refused");
                sqlite3_reset(insert);
            }
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
    }
    // sqlite3_close refuses to close a connection that still has statements, so they are finalized
    // first.
    for (sqlite3_stmt* s : {suppliers, header, insert, st})
        sqlite3_finalize(s);
    sqlite3_close(db);
    bench::sameTablesAsOtherSide(state, "forecast", "raw",
                                 bench::tablesDigest(estimates().path, {QStringLiteral("TempPrev02")}));
}
BENCHMARK(BM_RawSqliteReadAndWriteRows)->Unit(benchmark::kMillisecond)->Iterations(1);

// Initialised before main runs, so the pair is declared by then. The strings repeat the function
// names given to BENCHMARK and must change with them.
[[maybe_unused]] const bool compared =
    bench::comparePair({"BM_FillForecastTable", {"BM_RawSqliteReadAndWriteRows"}, 2.0});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
