#include "shell/start/StartReport.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <ctime>

namespace shell {

void reportStarted(const QString& company)
{
    static bool reported = false;
    if (reported || !qEnvironmentVariableIsSet("VELMAROT_START_REPORT"))
        return;
    reported = true;
    // The processor time up to here, read by the process itself: what runs
    // once the window is up is not the start.
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    std::printf("velmarot: main window shown with company %s (processor %lld ms)\n", company.toUtf8().constData(),
                static_cast<long long>(cpu.tv_sec) * 1000 + cpu.tv_nsec / 1000000);
    std::fflush(stdout);
}

} // namespace shell
