// Writes the template databases into the folder given on the command line;
// the build runs it so the program folder always holds current templates.
// The postcode list, when given, fills the delivered postcode database.
#include "platform/runtime/RuntimeError.h"
#include "schema/writer/TemplateWriter.h"

#include <QString>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: write_templates <folder> [<postcode list .json>]\n");
        return 2;
    }
    const QString postcodeList = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    try {
        for (const QString& path : schema::writeTemplates(QString::fromLocal8Bit(argv[1]), postcodeList))
            std::printf("%s\n", qPrintable(path));
    } catch (const runtime::RuntimeError& e) {
        std::fprintf(stderr, "write_templates: %d %s\n", e.number(), qPrintable(e.description()));
        return 1;
    }
    return 0;
}
