#pragma once

#include <QString>

// An exclusive lock of a whole file, held for a scope: a read, change and
// rewrite of a shared file done by one workstation at a time. Open-file-
// description locks, so two locks conflict even inside one process.
namespace files {

class ExclusiveFileLock {
public:
    // Creates the file when missing and waits until the lock is granted.
    // `held()` is false when the file cannot be opened or locked.
    explicit ExclusiveFileLock(const QString& path);
    ~ExclusiveFileLock();
    ExclusiveFileLock(const ExclusiveFileLock&) = delete;
    ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

} // namespace files
