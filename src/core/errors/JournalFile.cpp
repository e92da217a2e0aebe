/*
 * Appends stamped lines to a journal file through one handle that stays open between lines, and
 * shortens the file when it has grown too long.
 */
#include "core/errors/JournalFile.h"

#include "platform/files/WholeFile.h"

bool JournalFile::open(const QString& path)
{
    close();
    file_.setFileName(path);
    // ReadWrite creates a missing file and keeps the content of an existing one.
    return file_.open(QIODevice::ReadWrite);
}

void JournalFile::close()
{
    if (file_.isOpen())
        file_.close();
}

QString JournalFile::stamp(const QDateTime& when)
{
    // Case matters in this format: "MM" is the month, "mm" the minutes.
    return when.toString(QStringLiteral("ddMMyy:HHmm"));
}

bool JournalFile::append(const QString& text, const QDateTime& now)
{
    if (!file_.isOpen())
        return false;
    QByteArray bytes = (stamp(now) + QLatin1Char(' ') + text + QStringLiteral("\r\n")).toUtf8();
    qint64 length = file_.size();
    if (length > kCutAbove) {
        // With 12000 bytes, reading starts at 7000 and keeps the last 5000.
        if (!file_.seek(length - kKeptBytes))
            return false;
        QByteArray kept = file_.read(kKeptBytes);
        // Never start the kept part inside a multi-byte character.
        int skip = 0;
        // UTF-8 continuation bytes have the form 10xxxxxx, and a character has at most three of
        // them.
        while (skip < 3 && skip < kept.size() && (static_cast<unsigned char>(kept[skip]) & 0xC0) == 0x80)
            ++skip;
        kept.remove(0, skip);
        // The cut journal replaces the old one whole: a full disk keeps the old.
        const QString path = file_.fileName();
        file_.close();
        const bool cut = files::replaceWholeFile(path, kept + bytes) == files::WriteError::None;
        file_.setFileName(path);
        // The file is reopened first, even when the cut failed, so that later lines still find an
        // open journal.
        return file_.open(QIODevice::ReadWrite) && cut;
    }
    return file_.seek(length) && file_.write(bytes) == bytes.size() && file_.flush();
}
