#pragma once

#include "core/taskfile/TaskEntries.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

// One handle on a task file and what this workstation holds in it. The
// entry operations expect the caller to hold the file lock (byte 1).
class TaskFileSession {
public:
    TaskFileSession() = default;
    ~TaskFileSession();
    TaskFileSession(const TaskFileSession&) = delete;
    TaskFileSession& operator=(const TaskFileSession&) = delete;

    // A file of length 0 first gets its zero-filled head and is re-opened.
    bool open(const QString& path);
    void closeHandle();
    bool isOpen() const { return handle_ > 0; }
    int handle() const { return handle_; }
    QString path() const { return path_; }

    // The library's answers: 0 granted, 2 held elsewhere, other = error.
    int tryLock(qint64 byte);
    void unlock(qint64 byte);

    QChar letter;
    qint64 entryStart = taskentries::kEntryAreaStart;

    // First existing entry matching one of the patterns, or empty. With
    // none, `freeSlot` (when given) gets where writeInFreeSlot would write,
    // found on the same read of the blocks.
    QString findMatch(const QStringList& patterns, const taskentries::MatchOptions& options,
                      const QString& ignoredEntry, qint64* freeSlot = nullptr) const;
    // Writes into the first free slot; past the used blocks, the next block.
    // `at`: the free slot findMatch gave, the lock held since.
    bool writeInFreeSlot(const QString& entry, qint64 at = -1);
    // For each entry, the first slot equal to it becomes spaces; every
    // block is read and written once.
    void blankFirstEqual(const QStringList& entries);
    // Every entry ending with the letter becomes spaces.
    void blankEntriesOf(QChar letter);
    // Every used block becomes 9000 spaces.
    void blankUsedBlocks();
    // The entries of the used blocks, slot by slot (free slots included).
    QStringList usedEntries() const;

private:
    qint64 blockPosition(int block) const;
    bool readBlock(int block, QByteArray& bytes) const;
    int usedBlockCount() const;
    bool isOwnIgnored(const QString& entry, const taskentries::MatchOptions& options) const;

    int handle_ = 0;
    QString path_;
};
