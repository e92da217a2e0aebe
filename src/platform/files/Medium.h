#pragma once

#include <QString>

// A removable medium stands for a folder (see setDriveFolder): it holds at most
// its capacity, 1,457,664 bytes unless set otherwise, and never more than the
// file system under the folder has left.
namespace files {

qint64 mediumCapacity();
// Zero or less gives the default back.
void setMediumCapacity(qint64 bytes);

// What the folder's files leave of the capacity; -1 when the folder cannot be
// read (no medium).
qint64 mediumFreeSpace(const QString& folder);

} // namespace files
