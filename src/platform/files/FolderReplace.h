#pragma once

#include <QList>
#include <QString>

#include <functional>

// A folder replaced by another in two renames: the old content goes aside,
// the new one takes its name, the old one is removed. A marker beside the
// folder, written before the first rename and locked while the replacement
// runs, lets a replacement cut short by a kill be finished or undone later.
namespace files {

// `nouveau` (complete) takes the place of `cible`, whose old content is
// removed; false, `cible` as it was, when a rename fails or another
// replacement of `cible` is running.
bool replaceFolder(const QString& nouveau, const QString& cible);

enum class Recovery {
    None,        // nothing was left half-done
    InProgress,  // a replacement is running in another process
    Finished,    // the new content was put in place
    Undone,      // the folder was left, or put back, as it was
};

// Ends a replacement of `cible` left half-done: finished once the new
// content is complete, undone while `cible` has not been touched.
Recovery recoverReplacement(const QString& cible);

struct Recovered {
    QString folder;
    Recovery recovery;
};
// The same for every folder of `parent` that has a marker; only those
// finished or undone are listed.
QList<Recovered> recoverReplacementsIn(const QString& parent);

// Called after each step of a replacement (1 marker written, 2 old content
// aside, 3 new content in place), so that a test can stop the process there.
void setReplacementStepHook(std::function<void(int step)> hook);

} // namespace files
