#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>

// The company journal file: stamped lines appended at its end, the file cut
// back to its recent end once it grows past a limit.
class JournalFile {
public:
    static constexpr qint64 kCutAbove = 10000;
    static constexpr qint64 kKeptBytes = 5000;

    bool open(const QString& path);
    void close();
    bool isOpen() const { return file_.isOpen(); }

    // "DDMMYY:HHNN text" + CR LF; false when the line could not be written.
    bool append(const QString& text, const QDateTime& now = QDateTime::currentDateTime());

    static QString stamp(const QDateTime& when);

private:
    QFile file_;
};
