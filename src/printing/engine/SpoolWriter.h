#pragma once

#include <QByteArray>
#include <QFile>
#include <QStringList>

// Records the pages of a screen or archive edition: a 24-byte header per
// page (previous and next header positions as 8 digits, then the bounding
// box), then one record per printed block. Positions are 1-based; 2-byte
// integers are written high byte first.
namespace printing {

inline constexpr int kSpoolHeaderBytes = 24;

// Each value as a 2-byte length then its characters (Windows code page).
QByteArray encodeSpoolValues(const QStringList& values);

class SpoolWriter {
public:
    // A new empty file; false when it cannot be written.
    bool create(const QString& path);
    void startPage();
    void appendBlock(int block, int line, const QStringList& values);
    void endPage(int left, int top, int right, int bottom);
    void close();
    QString path() const { return file_.fileName(); }
    bool isOpen() const { return file_.isOpen(); }

private:
    void flushPage();

    QFile file_;
    qint64 writePosition_ = 1;
    qint64 pageHeader_ = 0;           // of the current page, 0 before the first
    QByteArray page_;                 // the current page, from its header on
};

} // namespace printing
