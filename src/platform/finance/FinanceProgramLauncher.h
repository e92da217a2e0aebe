#pragma once

#include <QString>
#include <QStringList>

// Starts the finance program. The password goes to its standard input, so
// no other process can read it from the command line.
namespace finance {

void setProgramPath(const QString& path);
QString programPath();

// False when the program cannot be started.
bool lanceProgramme(const QStringList& arguments, const QString& password);
// Waits for the last program started (tests only).
bool attendFinProgramme(int msecs);

} // namespace finance
