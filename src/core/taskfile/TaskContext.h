#pragma once

#include "core/taskfile/TaskEntries.h"
#include "core/taskfile/TaskFileSession.h"

#include <QString>

#include <functional>

// What one workstation keeps about the shared task file. The program has
// one; a test installs a second one to play another workstation.
struct TaskFileContext {
    TaskFileSession own;
    TaskFileSession other;
    bool otherMode = false;     // working on another installation's directory
    QString directory;          // own data directory ("/"-ended)
    QString otherDirectory;
    QString company;            // 8 characters
    bool companyIsOpenCompany = false;
    taskentries::MatchOptions options;
    int transactionNesting = 0;
    QString workstationNumber = QStringLiteral("01");
    QString identity;

    TaskFileSession& active() { return otherMode ? other : own; }
    QString activeDirectory() const { return otherMode ? otherDirectory : directory; }
};

TaskFileContext& taskContext();

// Makes `context` the current workstation for the scope.
class ScopedTaskContext {
public:
    explicit ScopedTaskContext(TaskFileContext& context);
    ~ScopedTaskContext();
    ScopedTaskContext(const ScopedTaskContext&) = delete;
    ScopedTaskContext& operator=(const ScopedTaskContext&) = delete;

private:
    TaskFileContext* previous_;
};

namespace taskfile {

inline constexpr auto kTaskFileName = "TacheRes.Dat";
inline constexpr auto kUserLogName = "LOGUTIL.DAT";

// Ends the program at once (the user chose "&Quitter" at a locked task
// file). The start-up installs the closing of the company and databases.
void setImmediateQuit(std::function<void()> quit);
void quitImmediately();

// The user window of the rights subsystem, asked for another identity when
// this one is already in use; false until that subsystem installs it.
void setIdentityChooser(std::function<bool()> chooser);
bool chooseAnotherIdentity();

// The workstation identity file.
void setIdentityFilePath(const QString& path);
QString identityFilePath();

} // namespace taskfile
