// The saves of another workstation while this one takes the snapshot a
// backup archives, of a company of 100 MB (BACKUP_SNAPSHOT_MB), in WAL (0)
// and in the rollback journal (1): how long each save that met the
// snapshot waited, the longest ("save max ms", goal 500) and the 99th
// percentile, next to SQLite's backup in one step, which holds every save
// off for the whole copy in the rollback journal. The company is made in
// BACKUP_SNAPSHOT_DIR (the temporary folder by default): a network folder
// there puts both sides in the rollback journal whatever the argument.
// The other workstation saves back to back, 20 ms apart, so that every
// pass of the snapshot meets commits and ends on what the writer's log
// tells of them; BACKUP_SNAPSHOT_PAUSE_MS gives it a user's pace instead.
#include "SnapshotWriter.h"

#include "platform/dao/Engine.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

namespace {

constexpr double kSaveGoalMs = 500;

int companyMegabytes()
{
    const int mb = qEnvironmentVariableIntValue("BACKUP_SNAPSHOT_MB");
    return bench::smokeRun() ? 4 : mb > 0 ? mb : 100;
}

QString& snapshotFolder()
{
    static QTemporaryDir dir(qEnvironmentVariableIsSet("BACKUP_SNAPSHOT_DIR") && !bench::smokeRun()
                                 ? qEnvironmentVariable("BACKUP_SNAPSHOT_DIR") + QStringLiteral("/snapshot-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/snapshot-XXXXXX"));
    static QString path = dir.path();
    return path;
}

// A company file of the size asked, made once per journal.
QString company(bool rollback)
{
    const QString path = snapshotFolder() + (rollback ? QStringLiteral("/Rollback.mdb") : QStringLiteral("/Wal.mdb"));
    if (QFile::exists(path))
        return path;
    sqlite3* db = bench::openRawSqlite(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    bench::execRaw(db, rollback ? "PRAGMA journal_mode=DELETE" : "PRAGMA journal_mode=WAL");
    bench::execRaw(db, "CREATE TABLE Client (Code TEXT(20), Nom TEXT(200), Adresse TEXT(200))");
    bench::execRaw(db, "BEGIN");
    // About 500 bytes a customer.
    const qint64 customers = qint64(companyMegabytes()) * 2000;
    for (qint64 n = 0; n < customers; ++n)
        bench::execRaw(db, QStringLiteral("INSERT INTO Client VALUES ('C%1', 'Client %1 %2', '%3')")
                               .arg(n)
                               .arg(QString(190, QLatin1Char('n')))
                               .arg(QString(200, QLatin1Char('a')))
                               .toUtf8()
                               .constData());
    bench::execRaw(db, "COMMIT");
    sqlite3_close_v2(db);
    return path;
}

// What SQLite's backup does in one step: one read transaction for the whole copy.
void oneStepBackup(const QString& source, const QString& destination)
{
    sqlite3* from = bench::openRawSqlite(source, SQLITE_OPEN_READONLY);
    sqlite3_busy_timeout(from, 30000);
    sqlite3* to = bench::openRawSqlite(destination, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    sqlite3_close_v2(to);
    sqlite3_close_v2(from);
    if (rc != SQLITE_DONE)
        throw std::runtime_error("the backup failed: " + std::to_string(rc));
}

void underSaves(benchmark::State& state, const std::function<void(const QString&, const QString&)>& copy)
{
    const bool rollback = state.range(0) == 1;
    const QString source = company(rollback);
    const QString destination = snapshotFolder() + QStringLiteral("/Copie.mdb");
    bench::SnapshotWriter writer(source, rollback);
    if (!writer.started()) {
        state.SkipWithError("the other workstation did not start");
        return;
    }
    std::vector<double> waits;
    int failed = 0;
    for (auto _ : state) {
        QFile::remove(destination);
        const qint64 from = bench::SnapshotWriter::nowMs();
        copy(source, destination);
        const qint64 to = bench::SnapshotWriter::nowMs();
        // The saves under way while the copy was: the next one too, which
        // may have waited for its last step.
        writer.settle();
        for (const bench::Save& s : writer.saves())
            if (s.endMs >= from && s.startMs <= to + 1)
                waits.push_back(double(s.endMs - s.startMs));
        writer.forget();
    }
    failed = writer.stop();
    QFile::remove(destination);
    std::sort(waits.begin(), waits.end());
    const double longest = waits.empty() ? 0 : waits.back();
    state.counters["save max ms"] = longest;
    state.counters["save p99 ms"] = waits.empty() ? 0 : waits[std::min(waits.size() - 1, waits.size() * 99 / 100)];
    state.counters["save p50 ms"] = waits.empty() ? 0 : waits[waits.size() / 2];
    state.counters["saves"] = double(waits.size());
    if (failed != 0)
        state.SkipWithError("saves of the other workstation failed");
    else if (waits.empty())
        state.SkipWithError("the other workstation saved nothing during the copies");
}

void BM_SnapshotUnderSaves(benchmark::State& state)
{
    underSaves(state, [](const QString& source, const QString& destination) { dao::SnapshotDatabase(source, destination); });
    const double longest = state.counters["save max ms"];
    if (!bench::smokeRun() && longest > kSaveGoalMs)
        state.SkipWithError(("a save waited " + std::to_string(qRound(longest)) + " ms, beyond the goal of "
                            + std::to_string(qRound(kSaveGoalMs)) + " ms (p99 " + std::to_string(qRound(double(state.counters["save p99 ms"])))
                            + " ms, " + std::to_string(qRound(double(state.counters["saves"]))) + " saves)").c_str());
}

void BM_OneStepBackupUnderSaves(benchmark::State& state)
{
    underSaves(state, oneStepBackup);
}

BENCHMARK(BM_SnapshotUnderSaves)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_OneStepBackupUnderSaves)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

[[maybe_unused]] const bool wal = bench::comparePair({"BM_SnapshotUnderSaves/0", {"BM_OneStepBackupUnderSaves/0"}});
[[maybe_unused]] const bool rollback =
    bench::comparePair({"BM_SnapshotUnderSaves/1", {"BM_OneStepBackupUnderSaves/1"}});

} // namespace
