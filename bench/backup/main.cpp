// The benches of backups; started with --snapshot-writer, the other
// workstation of the snapshot bench.
#include "SnapshotWriter.h"
#include "support/Pairs.h"

#include <QCoreApplication>

#include <cstring>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--snapshot-writer") == 0)
        return bench::runSnapshotWriter(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    return bench::runBenchmarks(argc, argv);
}
