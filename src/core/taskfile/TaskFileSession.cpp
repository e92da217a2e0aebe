/*
 * Stores, finds and blanks entries in the blocks of the shared file through a handle the session
 * owns and closes. A scan counts the used blocks first, then reads them one at a time and works on
 * their 300 slots in memory. No method takes the file lock by itself: the caller holds it from the
 * search to the write, since a slot reported free by findMatch is only sure to be free when
 * writeInFreeSlot uses it under that same lock.
 */
#include "core/taskfile/TaskFileSession.h"

#include "platform/files/TaskFile.h"

#include <algorithm>

using namespace taskentries;

TaskFileSession::~TaskFileSession()
{
    closeHandle();
}

bool TaskFileSession::open(const QString& path)
{
    // A second open releases the former handle first, so none is lost.
    closeHandle();
    handle_ = files::Tache_Open(path);
    if (handle_ <= 0) {
        handle_ = 0;
        return false;
    }
    path_ = path;
    // An empty file gets 511 head bytes and one block, 511 + 9000 = 9511 zero bytes. The zeros
    // leave that block unused until a first entry is written.
    if (files::Tache_LOF(handle_) == 0) {
        files::Tache_Put(handle_, 1, QByteArray(kInitialLength, '\0'));
        files::Tache_Close(handle_);
        handle_ = files::Tache_Open(path);
        if (handle_ <= 0) {
            handle_ = 0;
            return false;
        }
    }
    return true;
}

void TaskFileSession::closeHandle()
{
    // Can be repeated without harm, as the handle is 0 afterwards; open and the destructor both
    // count on it.
    if (handle_ > 0)
        files::Tache_Close(handle_);
    handle_ = 0;
}

int TaskFileSession::tryLock(qint64 byte)
{
    return isOpen() ? files::Tache_Lock(handle_, byte, byte) : files::TaskLockBadHandle;
}

void TaskFileSession::unlock(qint64 byte)
{
    if (isOpen())
        files::Tache_Unlock(handle_, byte, byte);
}

qint64 TaskFileSession::blockPosition(int block) const
{
    // Blocks count from 0: with entryStart at 512, block 1 begins at 512 + 9000 = 9512.
    return entryStart + qint64(kBlockSize) * block;
}

bool TaskFileSession::readBlock(int block, QByteArray& bytes) const
{
    // Kept from one block to the next: the read zero-fills it.
    bytes.resize(kBlockSize);
    return files::Tache_Get(handle_, blockPosition(block), bytes) == 0;
}

int TaskFileSession::usedBlockCount() const
{
    int count = 0;
    QByteArray first(1, '\0');
    // Ends at a failed read or at a block whose first byte is zero. The count is therefore also
    // the index of the block where the next one is begun.
    while (files::Tache_Get(handle_, blockPosition(count), first) == 0 && first[0] != '\0')
        ++count;
    return count;
}

QStringList TaskFileSession::usedEntries() const
{
    QStringList entries;
    const int blocks = usedBlockCount();
    QByteArray bytes;
    // Free slots are returned too, as blank texts: each block read adds 300 items.
    for (int b = 0; b < blocks && readBlock(b, bytes); ++b)
        for (int s = 0; s < kEntriesPerBlock; ++s)
            entries << fromAnsi(bytes.mid(s * kEntryLength, kEntryLength));
    return entries;
}

bool TaskFileSession::isOwnIgnored(const QString& entry, const MatchOptions& options) const
{
    if (letter.isNull() || entry.right(1) != QString(letter))
        return false;
    const QString text = entry.mid(kCompanyLength);
    // Work texts are padded with spaces, so the space in "-2 " lets the text "-2" through and
    // keeps "-20" out.
    return (options.ignoreOwnLists && text.startsWith(QLatin1String("-2 ")))
           || (options.ignoreOwnExclusive && text.startsWith(QLatin1String("X "), Qt::CaseInsensitive));
}

namespace {

// The patterns as the slots' bytes, for those wholly ASCII; a null one for
// any other, which is left to the full test.
QList<QByteArray> asciiPatterns(const QStringList& patterns)
{
    QList<QByteArray> bytes;
    for (const QString& p : patterns) {
        const bool ascii = std::all_of(p.begin(), p.end(), [](QChar c) { return c.unicode() < 0x80; });
        bytes << (ascii ? p.toLatin1() : QByteArray());
    }
    return bytes;
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// False only when no pattern can match the slot, settled on its bytes
// without decoding it: a purge holding a batch's reservations meets them
// all at each new one. A byte outside ASCII is left to the full test.
bool mayMatch(QByteArrayView slot, const QList<QByteArray>& patterns)
{
    for (const QByteArray& p : patterns) {
        if (p.isNull())
            return true;
        if (p.size() > slot.size())
            continue;
        qsizetype i = 0;
        // Equal bytes first: the entries a purge holds share a long prefix.
        while (i < p.size()
               && (slot[i] == p[i] || uchar(slot[i]) >= 0x80 || asciiLower(slot[i]) == asciiLower(p[i])))
            ++i;
        if (i == p.size())
            return true;
    }
    return false;
}

} // namespace

QString TaskFileSession::findMatch(const QStringList& patterns, const MatchOptions& options,
                                   const QString& ignoredEntry, qint64* freeSlot) const
{
    // Without patterns there is no search, and the caller's freeSlot keeps its value.
    if (patterns.isEmpty())
        return QString();
    const QList<QByteArray> quick = asciiPatterns(patterns);
    // Most slots are free: they are passed over before any text is made.
    const int blocks = usedBlockCount();
    qint64 firstFree = -1;
    QByteArray bytes;
    for (int b = 0; b < blocks && readBlock(b, bytes); ++b) {
        for (int s = 0; s < kEntriesPerBlock; ++s) {
            const QByteArrayView slot = QByteArrayView(bytes).sliced(s * kEntryLength, kEntryLength);
            if (isFreeSlot(slot)) {
                // Noted on the way to spare the writer a second scan. The third slot of a block, s
                // = 2, lies 2 * 30 = 60 bytes after the block's start.
                if (firstFree < 0)
                    firstFree = blockPosition(b) + qint64(s) * kEntryLength;
                continue;
            }
            if (!mayMatch(slot, quick))
                continue;
            const QString entry = fromAnsi(slot.toByteArray());
            // An entry to ignore is passed over without ending the search, because a later one may
            // still conflict.
            if (options.ignoreMinusOne && entry.mid(kCompanyLength).startsWith(QLatin1String("-1")))
                continue;
            if (options.ignoreOwnEntries && !letter.isNull() && entry.right(1) == QString(letter))
                continue;
            if (isOwnIgnored(entry, options))
                continue;
            // All 30 characters are compared, the letter among them, so the same work under
            // another letter is still tested against the patterns.
            if (!ignoredEntry.isEmpty() && entry.compare(ignoredEntry, Qt::CaseInsensitive) == 0)
                continue;
            for (const QString& p : patterns)
                if (matchesPattern(entry, p))
                    return entry;
        }
    }
    // Reached only when nothing matched; a match returns earlier and leaves freeSlot alone. With
    // no free slot in the used blocks, the start of the next block is given.
    if (freeSlot)
        *freeSlot = firstFree >= 0 ? firstFree : blockPosition(blocks);
    return QString();
}

bool TaskFileSession::writeInFreeSlot(const QString& entry, qint64 at)
{
    // The position is used without another look at the slot. Positions count from 1, so 0 or less
    // means that none is known.
    if (at > 0)
        return files::Tache_Put(handle_, at, toAnsi(padOrCut(entry, kEntryLength))) == 0;
    const int blocks = usedBlockCount();
    QByteArray bytes;
    for (int b = 0; b < blocks && readBlock(b, bytes); ++b)
        for (int s = 0; s < kEntriesPerBlock; ++s)
            if (isFreeSlot(QByteArrayView(bytes).sliced(s * kEntryLength, kEntryLength)))
                return files::Tache_Put(handle_, blockPosition(b) + qint64(s) * kEntryLength,
                                        toAnsi(padOrCut(entry, kEntryLength)))
                    == 0;
    // Begins a new block: the entry's first character replaces the zero there, and from then on
    // usedBlockCount includes the block.
    return files::Tache_Put(handle_, blockPosition(blocks), toAnsi(padOrCut(entry, kEntryLength))) == 0;
}

void TaskFileSession::blankFirstEqual(const QStringList& entries)
{
    QList<QByteArray> wanted;
    for (const QString& entry : entries)
        wanted << toAnsi(padOrCut(entry, kEntryLength));
    const int blocks = usedBlockCount();
    QByteArray bytes;
    for (int b = 0; b < blocks && !wanted.isEmpty() && readBlock(b, bytes); ++b) {
        bool changed = false;
        for (int s = 0; s < kEntriesPerBlock; ++s) {
            // Compared byte for byte, letter included. Each wanted entry leaves the list once
            // found, so one request blanks one slot even if the file holds the entry twice, and
            // the scan stops when the list is empty.
            const qsizetype at = wanted.indexOf(QByteArrayView(bytes).sliced(s * kEntryLength, kEntryLength));
            if (at < 0)
                continue;
            wanted.removeAt(at);
            // Filled with spaces and not zeros: a zero at the start of a block would make
            // usedBlockCount stop there and hide the blocks behind it.
            bytes.replace(s * kEntryLength, kEntryLength, QByteArray(kEntryLength, ' '));
            changed = true;
        }
        if (changed)
            files::Tache_Put(handle_, blockPosition(b), bytes);
    }
}

void TaskFileSession::blankEntriesOf(QChar owner)
{
    // A null letter would become a zero byte and match the end of each zero-filled slot.
    if (owner.isNull())
        return;
    const char mine = toAnsi(QString(owner)).at(0);
    const int blocks = usedBlockCount();
    QByteArray bytes;
    for (int b = 0; b < blocks && readBlock(b, bytes); ++b) {
        bool changed = false;
        for (int s = 0; s < kEntriesPerBlock; ++s)
            if (bytes[s * kEntryLength + kEntryLength - 1] == mine) {
                bytes.replace(s * kEntryLength, kEntryLength, QByteArray(kEntryLength, ' '));
                changed = true;
            }
        // A changed block is written back whole, which is why the file lock must be held since it
        // was read: an entry added in between would be overwritten.
        if (changed)
            files::Tache_Put(handle_, blockPosition(b), bytes);
    }
}

void TaskFileSession::blankUsedBlocks()
{
    const int blocks = usedBlockCount();
    // Wipes the entries of all letters, so the caller must first know that no other workstation
    // runs. The blocks now begin with a space and still count as used; their slots are free.
    for (int b = 0; b < blocks; ++b)
        files::Tache_Put(handle_, blockPosition(b), QByteArray(kBlockSize, ' '));
}
