#include "exchange/import/SourcesTexte.h"
#include "support/Pairs.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// Reading a separated file is linear in its size whatever its lines: one
// line of 10 MB of separators against 100,000 lines of about 100 bytes
// (10 MB too), each row read for the nine fields a definition of articles
// reads.
namespace separated_lines {

constexpr int kFields = 9;

// A tenth in a smoke run, which asks only whether both sides run.
qsizetype longLine()
{
    return (bench::smokeRun() ? 1 : 10) * 1024 * 1024;
}

int ordinaryLines()
{
    return bench::smokeRun() ? 10000 : 100000;
}

QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(QStringLiteral("source.csv"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

void readAll(benchmark::State& state, const QByteArray& bytes)
{
    const QTemporaryDir dir;
    const QString path = writeFile(dir, bytes);
    for (auto _ : state) {
        SourceSeparee source(path, QStringLiteral(";"), false);
        qsizetype read = 0;
        while (source.suivante())
            for (int n = 1; n <= kFields; ++n)
                read += source.valeur(QString::number(n), 0).toString().size();
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_SeparatedLongLine(benchmark::State& state)
{
    readAll(state, QByteArray(longLine(), ';'));
}
BENCHMARK(BM_SeparatedLongLine)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SeparatedOrdinaryLines(benchmark::State& state)
{
    QByteArray bytes;
    const int lines = ordinaryLines();
    bytes.reserve(qsizetype(lines) * 110);
    for (int i = 0; i < lines; ++i)
        bytes += QStringLiteral("A%1;Vis inox tête fraisée 4x40 boîte de 200;01.02.;F;FOUR1;100,50;10;90,45;0\r\n")
                     .arg(i, 7, 10, QLatin1Char('0'))
                     .toUtf8();
    readAll(state, bytes);
}
BENCHMARK(BM_SeparatedOrdinaryLines)->Unit(benchmark::kMillisecond)->Iterations(3);

// Linear: the long line costs no more than the same bytes in ordinary lines.
[[maybe_unused]] const bool compared =
    bench::comparePair({"BM_SeparatedLongLine", {"BM_SeparatedOrdinaryLines"}, 1.0});

} // namespace separated_lines
