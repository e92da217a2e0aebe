#pragma once

#include "core/format/ValueChecks.h"

#include <QString>
#include <QStringList>

namespace valuecheck {

// Where a line-by-line import stands in its files and what it refused: a
// line is refused once, and a file most of whose lines were refused is
// refused whole.
class FileRefusals {
public:
    // `name` as told to the user, holding `lines` lines that say something
    // of its format; the counts start again.
    void startFile(const QString& name, int lines);
    void nextLine() { ++line_; }
    // For a reader that numbers its own lines (blank ones counted).
    void atLine(qint64 line) { line_ = line; }
    // A line that says something of the file's format (not blank).
    void countLine() { ++lines_; }
    void endFile() { line_ = 0; }

    // Refuses the line being read, once; outside a file, the record `code`.
    void refuse(const QString& why, const QString& code = QString());

    // So many lines were taken that the file can no longer be mostly
    // refused, whatever its other lines hold: what they wrote may be
    // committed before the end of the file.
    bool surelyKept() const { return (lines_ - refused_) * 2 >= expected_ && lines_ > refused_; }
    // Most of the file's lines were refused: it is not of its format.
    bool mostRefused() const { return lines_ > 0 && refused_ * 2 > lines_; }
    void refuseFile() { refusedFiles_ << file_; }

    const QString& file() const { return file_; }
    // The line being read, from 1; 0 outside a file.
    qint64 line() const { return line_; }
    const QStringList& refusedFiles() const { return refusedFiles_; }
    const RefusedLines& lines() const { return refusedLines_; }

    // The end message's lines for the refused files and lines, each after
    // "@- "; empty when nothing was refused.
    QString report() const;
    // The whole end message when every file read was refused.
    QString wholeRefusal() const;

private:
    RefusedLines refusedLines_;
    QString file_;
    qint64 line_ = 0;        // the line being read, from 1; 0 outside a file
    qint64 lastRefused_ = 0;
    int expected_ = 0;
    int lines_ = 0;
    int refused_ = 0;
    QStringList refusedFiles_;
};

} // namespace valuecheck
