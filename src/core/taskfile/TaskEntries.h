#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringList>

// Layout of the shared task file: a head of lock bytes, then blocks of
// fixed 30-character entries "company (8) + work text (21) + letter (1)".
namespace taskentries {

constexpr int kEntryLength = 30;
constexpr int kCompanyLength = 8;
constexpr int kWorkTextLength = 21;
constexpr int kEntriesPerBlock = 300;
constexpr int kBlockSize = kEntryLength * kEntriesPerBlock; // 9000
// Positions are 1-based, as the lock and read functions count them.
constexpr qint64 kFileLockByte = 1;
constexpr qint64 kTransactionByte = 511;
constexpr qint64 kEntryAreaStart = 512;
constexpr qint64 kInitialLength = kEntryAreaStart + kBlockSize - 1; // 9511
constexpr int kMaxPatterns = 50;

QString padOrCut(const QString& text, int length);

// Entries are stored in the Windows-1252 code page, as older workstations
// wrote them.
QByteArray toAnsi(const QString& text);
QString fromAnsi(const QByteArray& bytes);

QString formatEntry(const QString& company, const QString& workText, QChar letter);

// The tab-separated list of conflict patterns, turned into the prefixes an
// existing entry is compared with.
QStringList buildPatterns(const QString& company, const QString& formattedEntry,
                          const QString& patternList);

// What the rights subsystem asks the scan to pass over.
struct MatchOptions {
    bool ignoreOwnEntries = false;
    // This workstation's list openings (-2) and exclusive works ("X ...").
    bool ignoreOwnLists = false;
    bool ignoreOwnExclusive = false;
    bool ignoreMinusOne = false;
    QString entryToIgnore; // work text; empty = none
};

bool matchesPattern(const QString& entry, const QString& pattern);

// A free slot holds 30 spaces or 30 zero bytes.
bool isFreeSlot(QByteArrayView slot);

struct SplitEntry {
    QString company;
    QString workText;
    QString letter;
};
SplitEntry splitEntry(const QString& entry);

} // namespace taskentries
