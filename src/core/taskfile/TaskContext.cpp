/*
 * Holds the process-wide state behind the task file code: the current context, the quit function,
 * the identity chooser and the identity path, each in a function-local static reached by
 * reference. taskContext gives the program's own context unless a ScopedTaskContext has put
 * another in its place.
 */
#include "core/taskfile/TaskContext.h"

#include <QDir>
#include <QStandardPaths>

#include <cstdlib>

namespace {

TaskFileContext*& currentContext()
{
    static TaskFileContext* c = nullptr;
    return c;
}

std::function<void()>& quitFunction()
{
    static std::function<void()> f;
    return f;
}

std::function<bool()>& chooser()
{
    static std::function<bool()> f;
    return f;
}

QString& identityPath()
{
    static QString p;
    return p;
}

} // namespace

TaskFileContext& taskContext()
{
    static TaskFileContext program;
    return currentContext() ? *currentContext() : program;
}

// Remembers the pointer in force before, so nested scopes unwind to the outer one. Only the
// address is kept: the context must outlive the scope.
ScopedTaskContext::ScopedTaskContext(TaskFileContext& context) : previous_(currentContext())
{
    currentContext() = &context;
}

ScopedTaskContext::~ScopedTaskContext()
{
    currentContext() = previous_;
}

namespace taskfile {

void setImmediateQuit(std::function<void()> quit) { quitFunction() = std::move(quit); }

void quitImmediately()
{
    if (quitFunction())
        quitFunction()();
    else
        std::exit(0);
}

void setIdentityChooser(std::function<bool()> f) { chooser() = std::move(f); }
bool chooseAnotherIdentity() { return chooser() ? chooser()() : false; }

void setIdentityFilePath(const QString& path) { identityPath() = path; }

// The platform's system folder has no equivalent here: the identity file
// lives in the user's configuration folder.
QString identityFilePath()
{
    if (!identityPath().isEmpty())
        return identityPath();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Pradel.dat"));
}

} // namespace taskfile
