#pragma once

#include <QFile>
#include <QString>

// The tips file "Astuces.dat" of the data directory: one tip a line, read
// from the start; reading past the last tip starts again at the first.
namespace tips {

class TipFile {
public:
    bool open(const QString& path);     // false when missing or empty
    bool isOpen() const { return file_.isOpen(); }
    void close() { file_.close(); }
    bool atEnd() const { return file_.atEnd(); }
    // Back to the first tip.
    bool reopen();
    QString readLine();

private:
    QFile file_;
};

// The tip of the day being shown: its line number, the open file and its text.
struct TipState {
    int number = 0;
    TipFile file;
    QString text;
};

// Reads tips 1 to `number`, wrapping round to the first tip at the end of
// the file; returns the number of the tip actually read (5 of 3 tips is 2).
int readUpTo(TipState& state, int number);
// The next tip, the first after the last.
void readNext(TipState& state);

} // namespace tips
