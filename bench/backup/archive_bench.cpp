// A compressed backup of a 500 MB company folder, next to the zip command
// at the same level (6, the default of both) on the same folder. The
// folder mixes what a company holds: databases with repeated rows, text,
// and pictures that do not compress. It is made once under
// BACKUP_BENCH_DIR (the temporary folder by default) and kept for later
// runs; BACKUP_BENCH_MB makes it smaller.
#include "platform/zip/ZipArchive.h"
#include "support/Pairs.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

qint64 benchBytes()
{
    const int mb = qEnvironmentVariableIntValue("BACKUP_BENCH_MB");
    return qint64(mb > 0 ? mb : bench::smokeRun() ? 4 : 500) * 1024 * 1024;
}

// Where the archives go; a smoke run's folder and archives are its own,
// since another run may be making or reading the kept ones.
QString workFolder()
{
    if (bench::smokeRun()) {
        static QTemporaryDir own;
        return own.path();
    }
    return QDir::tempPath();
}

QString benchFolder()
{
    const QString root = qEnvironmentVariableIsSet("BACKUP_BENCH_DIR") && !bench::smokeRun()
                             ? qEnvironmentVariable("BACKUP_BENCH_DIR")
                             : workFolder();
    return root + QStringLiteral("/backup-bench-") + QString::number(benchBytes() >> 20) + QStringLiteral("MB");
}

QByteArray databasePage(QRandomGenerator& g)
{
    QByteArray page;
    while (page.size() < 4096)
        page += "ART" + QByteArray::number(g.bounded(100000)) + ";Câble R2V 3G" + QByteArray::number(g.bounded(10))
            + ";" + QByteArray::number(g.bounded(10000) / 100.0) + ";Fournisseur " + QByteArray::number(g.bounded(50)) + "\n";
    return page.left(4096);
}

// Two thirds database-like pages, one third random bytes, in files of 20 MB.
const QString& folder()
{
    static const QString path = [] {
        const QString dir = benchFolder();
        if (QFile::exists(dir + QStringLiteral("/.complete")))
            return dir;
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        QRandomGenerator g(7);
        const qint64 fileSize = 20 * 1024 * 1024;
        for (qint64 written = 0, n = 0; written < benchBytes(); written += fileSize, ++n) {
            QFile f(dir + QStringLiteral("/fichier%1.%2").arg(n).arg(n % 3 == 2 ? QStringLiteral("jpg") : QStringLiteral("mdb")));
            if (!f.open(QIODevice::WriteOnly))
                return dir;
            for (qint64 at = 0; at < fileSize && written + at < benchBytes(); at += 4096) {
                if (n % 3 == 2) {
                    QByteArray block(4096, '\0');
                    for (char& c : block)
                        c = static_cast<char>(g.bounded(256));
                    f.write(block);
                } else {
                    f.write(databasePage(g));
                }
            }
        }
        QFile done(dir + QStringLiteral("/.complete"));
        done.open(QIODevice::WriteOnly);
        return dir;
    }();
    return path;
}

void BM_ArchiveFolder(benchmark::State& state)
{
    const QString archive = workFolder() + QStringLiteral("/backup-bench.zip");
    for (auto _ : state) {
        if (platformzip::archiveFolder(folder(), archive) != platformzip::kOk)
            state.SkipWithError("archive failed");
    }
    state.SetBytesProcessed(state.iterations() * benchBytes());
    QFile::remove(archive);
}

void BM_ZipCommand(benchmark::State& state)
{
    const QString archive = workFolder() + QStringLiteral("/backup-bench-cmd.zip");
    for (auto _ : state) {
        QFile::remove(archive);
        QProcess zip;
        zip.setWorkingDirectory(folder());
        zip.start(QStringLiteral("zip"), {QStringLiteral("-qr6"), archive, QStringLiteral(".")});
        if (!zip.waitForFinished(-1) || zip.exitCode() != 0)
            state.SkipWithError("zip failed");
    }
    state.SetBytesProcessed(state.iterations() * benchBytes());
    QFile::remove(archive);
}

BENCHMARK(BM_ArchiveFolder)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_ZipCommand)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace
