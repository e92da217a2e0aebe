#pragma once

#include <QFile>
#include <QList>
#include <QStringList>

#include <optional>

// Reads back the pages a screen or archive edition recorded: the chain of
// page headers and the block records of each page.
namespace printing {

struct SpoolHeader {
    qint64 previous = 0;        // 1-based position of the previous page's header; 0 for none
    qint64 next = 0;            // of the next page's header; 0 until it starts
    int box[4] = {0, 0, 0, 0};  // left, top, right, bottom in layout units
};

struct SpoolRecord {
    int block = 0;
    int line = 0;
    QStringList values;
    bool operator==(const SpoolRecord& o) const { return block == o.block && line == o.line && values == o.values; }
};

class SpoolReader {
public:
    // False when the file cannot be read.
    bool open(const QString& path);
    void close() { file_.close(); }
    bool isOpen() const { return file_.isOpen(); }
    // None when no whole header lies at `position`.
    std::optional<SpoolHeader> header(qint64 position);
    // The records from the header's end to the next header, or to the end
    // of the file; a record cut short by the end is left out.
    QList<SpoolRecord> records(qint64 position);

private:
    QFile file_;
};

// The values of one record's data.
QStringList decodeSpoolValues(const QByteArray& data);

} // namespace printing
