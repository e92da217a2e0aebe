#pragma once

#include <QString>

#include <sys/types.h>

namespace files {

// The mode a new file gets from the process's mask, as an ordinary open gives it.
mode_t newFileMode();

// Gives a file written under a temporary name (made for its owner alone) the
// mode it takes on over the target: the target's own when it exists, else
// that of a new file. False when it cannot.
bool takeTargetMode(const QString& temporaryPath, const QString& targetPath);

} // namespace files
