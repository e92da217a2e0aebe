/*
 * Times a structure update made through the reorganisation code against raw SQLite statements,
 * each working on a copy of the same generated database. The source files are built once, on first
 * use; each run then copies the original to the work path with the clock stopped, changes it,
 * closes it and has a digest of its table compared with the other side's. Both sides share that
 * one work path, so they must run one after the other.
 */
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/storage/Storage.h"
#include "schema/Table.h"
#include "schema/writer/TemplateWriter.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"
#include "support/TableDigest.h"
#include "utilities/reorganisation/StructureUpdate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

// A company whose article table of 1,000,000 rows lacks the reference's
// `Ecotaxe` and keeps `Unite` at its old size: the structure update adds the
// column and rebuilds the table, next to hand-written SQLite statements doing
// the same (new table, rows copied, old one dropped, rename, indexes).
namespace {

// A smoke run asks only whether both sides run and agree.
int rowCount()
{
    // The smoke flag is set while runBenchmarks reads the arguments, so a call before main would
    // get the full size.
    return bench::smokeRun() ? 10000 : 1000000;
}

schema::TableDecl articles(bool reference)
{
    schema::TableDecl t(QStringLiteral("Article"));
    t.text("Code", 18).isRequired();
    t.text("Libelle", 60).zeroLength();
    t.text("Famille", 8).zeroLength();
    t.text("Unite", reference ? 8 : 4).zeroLength();
    t.real("PrixAchat");
    t.real("PrixVente");
    if (reference)
        t.real("Ecotaxe");
    t.real("Stock");
    t.date("DateModif");
    t.boolean("Actif");
    t.primaryKey("Code");
    t.index("Famille", "Famille;Code");
    return t;
}

// Holds the paths inside a temporary folder that is deleted with the object. The work file exists
// only once freshCopy has run.
struct Files {
    Files()
    {
        reference = dir.filePath(QStringLiteral("Reference.mdb"));
        original = dir.filePath(QStringLiteral("Original.mdb"));
        work = dir.filePath(QStringLiteral("Pradel.mdb"));
        for (const auto& [path, isReference] : {std::pair{reference, true}, std::pair{original, false}}) {
            auto db = dao::CreateDatabase(path);
            schema::createTable(*db, articles(isReference));
            db->Close();
        }
        // The rows go straight to the file: the setting-up is not what is measured.
        sqlite3* db = bench::openRawSqlite(original);
        // One transaction holds all the inserts; otherwise SQLite would commit each row by itself.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        // Dates as the engine stores them: a day number.
        sqlite3_prepare_v2(db, "INSERT INTO Article (Code, Libelle, Famille, Unite, PrixAchat, PrixVente, Stock, "
                               "DateModif, Actif) VALUES (?, ?, ?, 'U', ?, ?, 3, ?, -1)",
                           -1, &st, nullptr);
        const double modified = dao::storage::dateToSerial(QDateTime(QDate(2024, 5, 31), QTime(0, 0)));
        for (int i = 0; i < rowCount(); ++i) {
            // Zero padding keeps the codes unique and of one width: 42 gives ART00000042, 11
            // characters of the 18 allowed, and text order follows number order.
            const QByteArray code = "ART" + QByteArray::number(i).rightJustified(8, '0');
            const QByteArray label = "Article numéro " + QByteArray::number(i);
            // Gives 97 families, F0 to F96: row 100 falls in F3.
            const QByteArray family = "F" + QByteArray::number(i % 97);
            // SQLITE_TRANSIENT makes SQLite copy the bytes, so the binding does not depend on
            // arrays that die at the end of each turn.
            sqlite3_bind_text(st, 1, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, label.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, family.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 4, i * 0.25);
            sqlite3_bind_double(st, 5, i * 0.5);
            sqlite3_bind_double(st, 6, modified);
            sqlite3_step(st);
            // SQLite refuses new bindings on a stepped statement until it is reset.
            sqlite3_reset(st);
        }
        // sqlite3_close fails with SQLITE_BUSY while a statement is still open.
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    void freshCopy() const
    {
        // QFile::copy does not overwrite, so the previous run's file has to go first.
        QFile::remove(work);
        QFile::copy(original, work);
    }

    QTemporaryDir dir;
    QString reference, original, work;
};

Files& files()
{
    // Built at the first call, which both benchmarks make while the clock is paused, so filling
    // the table is not timed.
    static Files f;
    return f;
}

bool sameTables(benchmark::State& state, const char* side)
{
    return bench::sameTablesAsOtherSide(state, "structure", side, bench::tablesDigest(files().work, {"Article"}));
}

void BM_StructureUpdateAddAndRebuild(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        files().freshCopy();
        state.ResumeTiming();
        // Opening and closing count in the time, as they do on the raw side.
        auto base = dao::OpenDatabase(files().work);
        reorg::updateStructure(*base, files().reference, {true});
        base->Close();
        state.PauseTiming();
        if (!sameTables(state, "program"))
            break;
        // The benchmark loop stops the clock itself after its last turn, so it must be running
        // again here.
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rowCount());
}
// With the count fixed at one, the library does not search for a number of iterations; repetitions
// come from the rounds of runBenchmarks.
BENCHMARK(BM_StructureUpdateAddAndRebuild)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RawAddAndRebuild(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        files().freshCopy();
        state.ResumeTiming();
        sqlite3* db = bench::openRawSqlite(files().work);
        bench::execRaw(db, "BEGIN");
        bench::execRaw(db, "CREATE TABLE Temp_Article (Code TEXT, Libelle TEXT, Famille TEXT, Unite TEXT, PrixAchat REAL, "
                 "PrixVente REAL, Ecotaxe REAL, Stock REAL, DateModif REAL, Actif INTEGER)");
        // Ecotaxe is left out of the column list and so is NULL in the new rows. DateModif is
        // copied as it is, while the other columns except Code have their NULLs replaced by an
        // empty text or 0.
        bench::execRaw(db, "INSERT INTO Temp_Article (Code, Libelle, Famille, Unite, PrixAchat, PrixVente, Stock, DateModif, "
                 "Actif) SELECT Code, IFNULL(Libelle, ''), IFNULL(Famille, ''), IFNULL(Unite, ''), "
                 "IFNULL(PrixAchat, 0), IFNULL(PrixVente, 0), IFNULL(Stock, 0), DateModif, IFNULL(Actif, 0) "
                 "FROM Article");
        // Dropping the old table frees its name for the rename and removes its indexes too.
        bench::execRaw(db, "DROP TABLE Article");
        bench::execRaw(db, "ALTER TABLE Temp_Article RENAME TO Article");
        // Created after the copy, the indexes are built from the full table instead of being
        // updated at each inserted row.
        bench::execRaw(db, "CREATE UNIQUE INDEX Article_PrimaryKey ON Article (Code)");
        bench::execRaw(db, "CREATE INDEX Article_Famille ON Article (Famille, Code)");
        bench::execRaw(db, "COMMIT");
        sqlite3_close(db);
        state.PauseTiming();
        if (!sameTables(state, "raw"))
            break;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rowCount());
}
BENCHMARK(BM_RawAddAndRebuild)->Unit(benchmark::kMillisecond)->Iterations(1);

// The initialiser registers the pair before main runs. The goal is a ratio of median real times: 3
// s against 2 s is 1.5x and meets it, 5 s against 2 s is 2.5x and misses. A miss is only printed
// and leaves the exit status alone.
[[maybe_unused]] const bool compared =
    bench::comparePair({"BM_StructureUpdateAddAndRebuild", {"BM_RawAddAndRebuild"}, 2.0});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
