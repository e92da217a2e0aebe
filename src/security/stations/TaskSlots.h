#pragma once

#include <QStringList>

// The raw slots of the shared task file, for diagnosis, read and written
// through this workstation's handle.
namespace security {

// Every 30-character slot from the company's first, block by block until a
// block that starts with a null character; null characters read as spaces.
QStringList readTaskSlots();

// Blanks the slot at `index` (counted from the company's first) under the
// file lock; false when the lock or the write failed.
bool blankTaskSlot(int index);

} // namespace security
