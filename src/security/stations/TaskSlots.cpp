/*
 * Lists and blanks the fixed-length slots of the shared task file, starting from the offset and
 * handle that DonneFichierTaches supplies. A handle of zero or less yields an empty list or a
 * refused blanking.
 */
#include "security/stations/TaskSlots.h"

#include "core/taskfile/TaskEntries.h"
#include "core/taskfile/Taches.h"
#include "platform/files/TaskFile.h"

using namespace taskentries;

namespace security {

QStringList readTaskSlots()
{
    qint64 start = 0;
    int handle = 0;
    DonneFichierTaches(start, handle);
    QStringList found;
    if (handle <= 0)
        return found;
    for (qint64 at = start;; at += kBlockSize) {
        QByteArray block(kBlockSize, '\0');
        if (files::Tache_Get(handle, at, block) != 0 || block.at(0) == '\0')
            break;
        for (int s = 0; s < kEntriesPerBlock; ++s)
            found << fromAnsi(block.mid(s * kEntryLength, kEntryLength)).replace(QChar(0), QLatin1Char(' '));
    }
    return found;
}

bool blankTaskSlot(int index)
{
    qint64 start = 0;
    int handle = 0;
    DonneFichierTaches(start, handle);
    if (handle <= 0 || index < 0 || !AttendFichierTaches())
        return false;
    const bool written
        = files::Tache_Put(handle, start + qint64(index) * kEntryLength, QByteArray(kEntryLength, ' ')) == 0;
    // Reached after a failed write too, because the result is kept in a variable first; returning
    // early would leave the file locked.
    DeverrouilleFichierTaches();
    return written;
}

} // namespace security
