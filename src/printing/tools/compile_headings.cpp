// Compiles the text source of the headings file into `ParamRub.Dat` (in the
// Windows code page); the build runs it into the program's templates.
#include "platform/files/TextCodec.h"
#include "printing/layouts/HeadingsSource.h"

#include <QFile>
#include <QSaveFile>
#include <cstdio>

// Reads the source, parses it, compiles it and writes the resulting bytes, printing each fault
// under the source's name. It exits with 2 for a wrong argument count, 1 for a failure and 0 on
// success.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: compile_headings <source> <ParamRub.Dat>\n");
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "compile_headings: cannot read %s\n", argv[1]);
        return 1;
    }
    QStringList faults;
    const printing::HeadingsSource parsed = printing::parseHeadingsSource(files::decodeOwnText(source.readAll()), faults);
    // Compilation needs a parse without faults; it reports into the same list, so one test below
    // covers both steps.
    const QByteArray bytes = faults.isEmpty() ? printing::compileHeadings(parsed, faults) : QByteArray();
    for (const QString& f : faults)
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(f));
    if (!faults.isEmpty())
        return 1;
    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier file as it
    // was.
    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        std::fprintf(stderr, "compile_headings: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
