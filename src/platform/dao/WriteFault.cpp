/*
 * Makes writes and commits fail or stop on demand for tests, through state shared by the whole
 * process. Constructing a WriteFault fills FaultState and then sets faultArmed; beforeWrite counts
 * the matching writes against it and raises the error at the chosen one, and the destructor clears
 * the flag. Commit steps run apart from this, with their own unlocked counter and hook.
 */
#include "platform/dao/WriteFault.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace dao {

namespace {

// Read on every write without the lock: false all along outside tests.
std::atomic<bool> faultArmed{false};

struct FaultState {
    QMutex mutex;
    int nth = 0;
    int seen = 0;
    int number = 0;
    QString file;
};

FaultState& state()
{
    static FaultState s;
    return s;
}

QString canonical(const QString& path)
{
    const QString c = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist; the absolute path then stands in.
    return c.isEmpty() ? QFileInfo(path).absoluteFilePath() : c;
}

// Set and called by the committing thread only.
std::function<void(int)>& commitHook()
{
    static std::function<void(int)> hook;
    return hook;
}

int& commitSteps()
{
    static int steps = 0;
    return steps;
}

} // namespace

namespace faults {

WriteFault::WriteFault(int nth, const QString& file, int number)
{
    FaultState& s = state();
    QMutexLocker lock(&s.mutex);
    s.nth = nth;
    s.seen = 0;
    s.number = number;
    s.file = file.isEmpty() ? QString() : canonical(file);
    faultArmed = true;
}

WriteFault::~WriteFault()
{
    FaultState& s = state();
    QMutexLocker lock(&s.mutex);
    faultArmed = false;
}

int WriteFault::writesSeen() const
{
    FaultState& s = state();
    QMutexLocker lock(&s.mutex);
    return s.seen;
}

CommitStepHook::CommitStepHook(std::function<void(int)> step)
{
    commitHook() = std::move(step);
}

CommitStepHook::~CommitStepHook()
{
    commitHook() = nullptr;
}

} // namespace faults

namespace detail {

void beforeWrite(const QString& path)
{
    FaultState& s = state();
    if (!faultArmed)
        return;
    QMutexLocker lock(&s.mutex);
    // Asked again under the lock, since the fault may have ended between the first test and here.
    if (!faultArmed || (!s.file.isEmpty() && canonical(path) != s.file))
        return;
    // Equality makes a single write fail: with nth 2, writes 1 and 3 go through.
    if (++s.seen == s.nth)
        raise(s.number);
}

void beforeCommitStep(bool first)
{
    if (first)
        commitSteps() = 0;
    ++commitSteps();
    if (commitHook())
        commitHook()(commitSteps());
}

} // namespace detail

} // namespace dao
