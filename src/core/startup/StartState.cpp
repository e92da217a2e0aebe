/*
 * Keeps what the start-up finds in one process-wide record behind get and set functions, so that
 * no caller has to pass it along. The program folder, the lock path and the free space are worked
 * out on demand when nothing was set for them. The instance lock sits in the same record and is
 * therefore held until its path is changed or the process ends.
 */
#include "core/startup/StartState.h"

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <QStorageInfo>

#include <cstdlib>
#include <memory>

namespace {

struct State {
    PrintEngineStart print;
    QString dataDirectory;
    int codeWidth = 0;
    QString programFolder;
    QString lockPath;
    std::unique_ptr<QLockFile> lock; // held while the program runs
    std::function<void()> end;
    std::function<qint64(const QString&)> freeSpace;
};

State& state()
{
    static State s;
    return s;
}

} // namespace

namespace startup {

PrintEngineStart& printEngine() { return state().print; }

QString dataDirectory() { return state().dataDirectory; }
void setDataDirectory(const QString& folder) { state().dataDirectory = folder; }

int companyCodeWidth() { return state().codeWidth; }
void setCompanyCodeWidth(int width) { state().codeWidth = width; }

void setProgramFolder(const QString& folder) { state().programFolder = folder; }
QString programFolder()
{
    if (!state().programFolder.isEmpty())
        return state().programFolder;
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

void setInstanceLockPath(const QString& path)
{
    state().lockPath = path;
    // Destroying the QLockFile unlocks it, so the next takeInstanceLock tries the new path.
    state().lock.reset();
}

QString instanceLockPath()
{
    if (!state().lockPath.isEmpty())
        return state().lockPath;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)).filePath(QStringLiteral("Velmarot.lock"));
}

bool takeInstanceLock()
{
    // A second QLockFile on the same path would find it taken by this very process and answer
    // false.
    if (state().lock)
        return true;
    auto lock = std::make_unique<QLockFile>(instanceLockPath());
    // Zero stops a lock from expiring by age, or a copy left running could lose it to a newcomer.
    // A lock left by a dead process is still recognised.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    state().lock = std::move(lock);
    return true;
}

void setProgramEnd(std::function<void()> end) { state().end = std::move(end); }
void endProgram()
{
    if (state().end)
        state().end();
    else
        std::exit(0);
}

void setFreeSpaceProbe(std::function<qint64(const QString&)> probe) { state().freeSpace = std::move(probe); }
qint64 freeSpace(const QString& folder)
{
    if (state().freeSpace)
        return state().freeSpace(folder);
    return QStorageInfo(folder).bytesAvailable();
}

} // namespace startup
