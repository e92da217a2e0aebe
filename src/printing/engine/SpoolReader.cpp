/*
 * Reads a spool file by position: header() decodes the fixed part of a page, and records() uses it
 * to find where the page's data starts and ends. Each record's data is then split into strings by
 * decodeSpoolValues. open() must succeed first, otherwise header() gives nothing and records() an
 * empty list.
 */
#include "printing/engine/SpoolReader.h"

#include "platform/files/TextCodec.h"
#include "printing/engine/SpoolWriter.h"

namespace printing {

namespace {

// Sign-extends the pair: FF FE gives -2 here but 65534 in u2, which serves for lengths.
int i2(const QByteArray& b, qsizetype at) { return qint16((quint8(b[at]) << 8) | quint8(b[at + 1])); }

int u2(const QByteArray& b, qsizetype at) { return (quint8(b[at]) << 8) | quint8(b[at + 1]); }

std::optional<qint64> digits(const QByteArray& text)
{
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (!ok || v < 0)
        return std::nullopt;
    return v;
}

} // namespace

QStringList decodeSpoolValues(const QByteArray& data)
{
    QStringList values;
    for (qsizetype at = 0; at + 2 <= data.size();) {
        // A length running past the data yields the characters that are there and ends the loop.
        const int n = u2(data, at);
        values << files::fromWindows1252(data.mid(at + 2, n));
        at += 2 + n;
    }
    return values;
}

bool SpoolReader::open(const QString& path)
{
    file_.close();
    file_.setFileName(path);
    return file_.open(QIODevice::ReadOnly);
}

std::optional<SpoolHeader> SpoolReader::header(qint64 position)
{
    if (position < 1 || !file_.isOpen() || !file_.seek(position - 1))
        return std::nullopt;
    const QByteArray bytes = file_.read(kSpoolHeaderBytes);
    if (bytes.size() < kSpoolHeaderBytes)
        return std::nullopt;
    // Eight digits each for the previous and next positions, then four 2-byte box sides from byte
    // 16.
    const std::optional<qint64> previous = digits(bytes.left(8));
    const std::optional<qint64> next = digits(bytes.mid(8, 8));
    if (!previous || !next)
        return std::nullopt;
    SpoolHeader h;
    h.previous = *previous;
    h.next = *next;
    for (int k = 0; k < 4; ++k)
        h.box[k] = i2(bytes, 16 + 2 * k);
    return h;
}

QList<SpoolRecord> SpoolReader::records(qint64 position)
{
    QList<SpoolRecord> out;
    const std::optional<SpoolHeader> h = header(position);
    if (!h)
        return out;
    const qint64 start = position - 1 + kSpoolHeaderBytes;
    // A next position that does not lie ahead, 0 included, makes the page run to the end of the
    // file. With position 1 and next 101, the data spans offsets 24 to 100, that is 76 bytes.
    const qint64 end = h->next > position ? h->next - 1 : file_.size();
    if (!file_.seek(start))
        return out;
    const QByteArray page = file_.read(std::max<qint64>(0, end - start));
    for (qsizetype at = 0; at + 5 <= page.size();) {
        const int length = u2(page, at + 3);
        if (at + 5 + length > page.size())
            break;
        SpoolRecord r;
        r.block = quint8(page[at]);
        r.line = i2(page, at + 1);
        r.values = decodeSpoolValues(page.mid(at + 5, length));
        out << r;
        at += 5 + length;
    }
    return out;
}

} // namespace printing
