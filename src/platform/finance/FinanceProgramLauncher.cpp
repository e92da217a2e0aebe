/*
 * Starts the program at the configured path and keeps its process, so that a later call can wait
 * for its end.
 */
#include "platform/finance/FinanceProgramLauncher.h"

#include <QProcess>

#include <memory>

namespace finance {

namespace {
QString& pathSetting()
{
    static QString path;
    return path;
}

// The program outlives nothing of ours; it is kept until the next start.
std::unique_ptr<QProcess>& lastProcess()
{
    static std::unique_ptr<QProcess> process;
    return process;
}
} // namespace

void setProgramPath(const QString& path) { pathSetting() = path; }
QString programPath() { return pathSetting(); }

bool lanceProgramme(const QStringList& arguments, const QString& password)
{
    auto& process = lastProcess();
    // Replacing a QProcess that still runs kills its program, so the previous one gets up to two
    // seconds to finish.
    if (process && process->state() != QProcess::NotRunning)
        process->waitForFinished(2000);
    process = std::make_unique<QProcess>();
    process->start(pathSetting(), arguments);
    if (!process->waitForStarted(5000))
        return false;
    process->write(password.toUtf8() + '\n');
    // Closing the channel gives the program an end of input after the password line.
    process->closeWriteChannel();
    return true;
}

bool attendFinProgramme(int msecs)
{
    auto& process = lastProcess();
    return process && process->waitForFinished(msecs);
}

} // namespace finance
