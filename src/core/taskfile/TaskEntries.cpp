/*
 * Converts task entries between their parts and the fixed 30-character form, and provides the
 * tests a scan of the file needs. formatEntry joins the parts and splitEntry separates them;
 * buildPatterns turns a conflict list into prefixes, which matchesPattern compares with stored
 * entries.
 */
#include "core/taskfile/TaskEntries.h"

#include "platform/files/TextCodec.h"

#include <cstring>

namespace taskentries {


QString padOrCut(const QString& text, int length)
{
    return text.left(length).leftJustified(length, QLatin1Char(' '));
}

QByteArray toAnsi(const QString& text)
{
    return files::toWindows1252(text);
}

QString fromAnsi(const QByteArray& bytes)
{
    return files::fromWindows1252(bytes);
}

QString formatEntry(const QString& company, const QString& workText, QChar letter)
{
    return padOrCut(company, kCompanyLength) + padOrCut(workText, kWorkTextLength)
        + (letter.isNull() ? QStringLiteral(" ") : QString(letter));
}

QStringList buildPatterns(const QString& company, const QString& formattedEntry,
                          const QString& patternList)
{
    const QString code = padOrCut(company, kCompanyLength);
    QStringList patterns;
    for (const QString& item : patternList.split(QLatin1Char('\t'))) {
        if (item.isEmpty())
            continue;
        if (patterns.size() == kMaxPatterns)
            break;
        // "*" stands for the entry without its letter, 29 characters, so it meets the same work
        // under any letter. "X ", "XX" and items after "{" stay unpadded and act as prefixes:
        // "{AB" meets each work text that begins with AB, while a plain "AB" is padded to 21
        // characters and must match the whole text.
        if (item == QLatin1String("*"))
            patterns << formattedEntry.left(kEntryLength - 1);
        else if (item == QLatin1String("X ") || item == QLatin1String("XX"))
            patterns << code + item;
        else if (item.startsWith(QLatin1Char('{')))
            patterns << code + item.mid(1);
        else
            patterns << code + padOrCut(item, kWorkTextLength);
    }
    return patterns;
}

bool matchesPattern(const QString& entry, const QString& pattern)
{
    return entry.size() >= pattern.size()
        && entry.left(pattern.size()).compare(pattern, Qt::CaseInsensitive) == 0;
}

bool isFreeSlot(QByteArrayView slot)
{
    if (slot.isEmpty())
        return true;
    // The first byte settles which filler the rest must repeat; a mix of spaces and zeros counts
    // as used.
    const char fill = slot.front();
    if (fill != ' ' && fill != '\0')
        return false;
    // Most slots of a block are free: a whole one is compared at once.
    static const QByteArray spaces(kEntryLength, ' ');
    static const QByteArray zeros(kEntryLength, '\0');
    if (slot.size() == kEntryLength)
        return std::memcmp(slot.data(), (fill == ' ' ? spaces : zeros).constData(), kEntryLength) == 0;
    for (const char c : slot)
        if (c != fill)
            return false;
    return true;
}

SplitEntry splitEntry(const QString& entry)
{
    SplitEntry s;
    s.company = entry.left(kCompanyLength);
    s.workText = entry.mid(kCompanyLength, kWorkTextLength).trimmed().toUpper();
    s.letter = entry.right(1).trimmed();
    // trimmed() does not remove a zero character, so it is cleared here to give the same empty
    // letter as a space.
    if (s.letter == QString(QChar(0)))
        s.letter.clear();
    return s;
}

} // namespace taskentries
