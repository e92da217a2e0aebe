// Writes the template databases into the folder given on the command line;
// the build runs it so the program folder always holds current templates.
#include "platform/runtime/RuntimeError.h"
#include "schema/writer/TemplateWriter.h"

#include <QString>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_templates <folder>\n");
        return 2;
    }
    try {
        for (const QString& path : schema::writeTemplates(QString::fromLocal8Bit(argv[1])))
            std::printf("%s\n", qPrintable(path));
    } catch (const runtime::RuntimeError& e) {
        std::fprintf(stderr, "write_templates: %d %s\n", e.number(), qPrintable(e.description()));
        return 1;
    }
    return 0;
}
