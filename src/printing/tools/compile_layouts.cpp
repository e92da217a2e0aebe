// Compiles the standard layout texts of a folder into the layout table of a
// template database; the build runs it after writing the templates.
#include "platform/runtime/RuntimeError.h"
#include "printing/layouts/StandardLayouts.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: compile_layouts <folder of texts> <PrmEdt.mdb>\n");
        return 2;
    }
    QStringList faults;
    const QList<printing::Layout> layouts = printing::readStandardLayouts(QString::fromLocal8Bit(argv[1]), faults);
    for (const QString& f : faults)
        std::fprintf(stderr, "compile_layouts: %s\n", qPrintable(f));
    if (!faults.isEmpty())
        return 1;
    try {
        printing::writeStandardLayouts(QString::fromLocal8Bit(argv[2]), layouts);
    } catch (const runtime::RuntimeError& e) {
        std::fprintf(stderr, "compile_layouts: %d %s\n", e.number(), qPrintable(e.description()));
        return 1;
    }
    return 0;
}
