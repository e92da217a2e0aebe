#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Starting another program. Tests install a starter that records the
// command instead of running it.
namespace systemhelpers {

struct ProgramLaunch {
    QString program;   // native path, or a name looked up in PATH
    QStringList arguments;
    bool maximised = false;
};

using Starter = std::function<bool(const ProgramLaunch&)>;

// Returns true when the program could be started.
bool startProgram(const ProgramLaunch& launch);

// nullptr puts the real starter back.
void setStarter(Starter starter);

} // namespace systemhelpers
