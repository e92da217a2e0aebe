#include "core/system/ProgramStarter.h"

#include <QProcess>

namespace systemhelpers {

namespace {

Starter& installed()
{
    static Starter s;
    return s;
}

bool startDetached(const ProgramLaunch& launch)
{
    // The window state is the program's own business on this platform.
    return QProcess::startDetached(launch.program, launch.arguments);
}

} // namespace

bool startProgram(const ProgramLaunch& launch)
{
    if (installed())
        return installed()(launch);
    return startDetached(launch);
}

void setStarter(Starter starter) { installed() = std::move(starter); }

} // namespace systemhelpers
