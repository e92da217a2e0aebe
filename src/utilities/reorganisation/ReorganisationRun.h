#pragma once

#include <QString>

#include <functional>

// The reorganisation of the open company's files, without its window: the
// company is closed, its files copied aside (safe mode), converted, repaired,
// checked against the reference and compacted, then always reopened.
namespace reorg {

struct RunOptions {
    bool safe = true;      // safety copies put back when the run stops
    bool extended = false; // structure update, fax and postcode files too
    bool advanced = false; // the layout and calendar files updated too, types compared
    bool automatic = false; // after an opening found the data older than the program
};

enum class RunEnd {
    Done,
    Stopped,   // "Procédure interrompue !"
    DiskSpace, // the disk is full
    Context,   // a file is used elsewhere: the window closes
};

// What lies outside the company's own files, and what the window shows.
struct RunHooks {
    std::function<void(const QString&)> step; // the progress label
    std::function<void(int)> progress;        // 0 to 100
    std::function<void()> closeOthers;        // fax database, financial links
    std::function<void()> reopenOthers;
};

RunEnd runReorganisation(const RunOptions& options, const RunHooks& hooks);

// The engine's compaction of `file` into `temporary`; tests put another in
// its place to fail it. An empty one puts the engine's back.
using Compactor = std::function<void(const QString& file, const QString& temporary)>;
void setCompactor(Compactor compactor);

} // namespace reorg
