#include "shell/start/StartReport.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>

namespace shell {

void reportStarted(const QString& company)
{
    static bool reported = false;
    if (reported || !qEnvironmentVariableIsSet("VELMAROT_START_REPORT"))
        return;
    reported = true;
    std::printf("velmarot: main window shown with company %s\n", company.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace shell
