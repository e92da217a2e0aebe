// The damage check of a company opening on a 1 GB file: the opening alone,
// the opening with the check of the tables it reads (what the program does),
// and, for comparison, a check of every table (what a full check would
// cost at each opening). The file is made once under DAMAGE_BENCH_DIR
// (the temporary folder by default) and kept for later runs;
// DAMAGE_BENCH_MB makes it smaller.
#include "platform/dao/Damage.h"
#include "platform/dao/Engine.h"
#include "support/Pairs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace {

qint64 targetBytes()
{
    const int mb = qEnvironmentVariableIsSet("DAMAGE_BENCH_MB") ? qEnvironmentVariableIntValue("DAMAGE_BENCH_MB")
                   : bench::smokeRun()                          ? 8
                                                                : 1024;
    return qint64(mb) * 1024 * 1024;
}

// A smoke run's file is its own: another run may be making the kept one.
QString benchFolder()
{
    if (bench::smokeRun()) {
        static QTemporaryDir own;
        return own.path();
    }
    return qEnvironmentVariable("DAMAGE_BENCH_DIR", QDir::tempPath()) + QStringLiteral("/velmarot-damage-bench");
}

void exec(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        fprintf(stderr, "%s: %s\n", sql, message);
        sqlite3_free(message);
        std::abort();
    }
}

// Settings tables as small as a company's, and one large table with an
// index, filled until the file reaches the size asked.
QString companyFile()
{
    const QString folder = benchFolder();
    const QString file = folder + QStringLiteral("/Pradel-%1.mdb").arg(targetBytes() >> 20);
    if (QFileInfo(file).size() >= targetBytes())
        return file;
    QDir().mkpath(folder);
    QFile::remove(file);
    {
        auto db = dao::CreateDatabase(file);
        db->Execute(QStringLiteral("CREATE TABLE DefSte (RS TEXT(30), Adresse TEXT(60), FgF DOUBLE)"));
        db->Execute(QStringLiteral("CREATE TABLE DefStePaye (Code TEXT(10), Taux DOUBLE)"));
        db->Execute(QStringLiteral("CREATE TABLE FactureLigne (Numero LONG, Ligne LONG, Code TEXT(20), Libelle MEMO, Montant DOUBLE)"));
        db->Execute(QStringLiteral("INSERT INTO DefSte (RS, FgF) VALUES ('Entreprise', 18)"));
        db->Execute(QStringLiteral("INSERT INTO DefStePaye (Code, Taux) VALUES ('P', 1)"));
        db->Close();
    }
    sqlite3* raw = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &raw);
    exec(raw, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; CREATE INDEX FactureLigne_Code ON FactureLigne (Code COLLATE BINARY)");
    for (int batch = 0; QFileInfo(file).size() < targetBytes(); ++batch) {
        const QByteArray sql = QByteArrayLiteral(
                                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n LIMIT 100000) "
                                   "INSERT INTO FactureLigne SELECT ")
            + QByteArray::number(batch) + " * 100000 + i, i % 40, printf('ART%07d', abs(random()) % 500000), "
                                          "hex(randomblob(400)), i * 1.5 FROM n";
        exec(raw, sql.constData());
    }
    exec(raw, "PRAGMA journal_mode=WAL");
    sqlite3_close(raw);
    return file;
}

void BM_OpeningAlone(benchmark::State& state)
{
    const QString file = companyFile();
    for (auto _ : state)
        dao::OpenDatabase(file)->Close();
    state.counters["MB"] = double(QFileInfo(file).size() >> 20);
}

void BM_OpeningWithItsCheck(benchmark::State& state)
{
    const QString file = companyFile();
    for (auto _ : state) {
        auto db = dao::OpenDatabase(file);
        dao::CheckTables(*db, {QStringLiteral("DefSte"), QStringLiteral("DefStePaye")});
        db->Close();
    }
    state.counters["MB"] = double(QFileInfo(file).size() >> 20);
}

void BM_OpeningWithAFullCheck(benchmark::State& state)
{
    const QString file = companyFile();
    for (auto _ : state) {
        auto db = dao::OpenDatabase(file);
        dao::CheckTables(*db, {QStringLiteral("DefSte"), QStringLiteral("DefStePaye"), QStringLiteral("FactureLigne")});
        db->Close();
    }
    state.counters["MB"] = double(QFileInfo(file).size() >> 20);
}

BENCHMARK(BM_OpeningAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpeningWithItsCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpeningWithAFullCheck)->Unit(benchmark::kMillisecond)->Iterations(3);

[[maybe_unused]] const bool checkCompared = bench::comparePair({"BM_OpeningWithItsCheck", {"BM_OpeningAlone"}});

} // namespace
