// Writes the example company beside the templates; the build runs it after
// the templates are written.
#include "platform/runtime/RuntimeError.h"
#include "utilities/example/ExampleCompany.h"

#include <QCoreApplication>
#include <QString>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_example <template Pradel.mdb> <target>\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    try {
        example::writeExampleCompany(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    } catch (const runtime::RuntimeError& e) {
        std::fprintf(stderr, "write_example: %d %s\n", e.number(), qPrintable(e.description()));
        return 1;
    }
    std::printf("%s\n", argv[2]);
    return 0;
}
