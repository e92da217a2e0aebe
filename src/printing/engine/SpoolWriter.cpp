#include "printing/engine/SpoolWriter.h"

#include "platform/files/TextCodec.h"

namespace printing {

namespace {

void i2(QByteArray& out, int value)
{
    out.append(char((value >> 8) & 0xff));
    out.append(char(value & 0xff));
}

QByteArray position(qint64 at) { return QByteArray::number(at).rightJustified(8, '0'); }

void appendValues(QByteArray& out, const QStringList& values)
{
    for (const QString& value : values) {
        const QString v = value.left(32767);
        i2(out, int(v.size()));
        // ASCII and the upper Latin-1 half are the code page's own bytes;
        // only a value with other characters goes through the converter.
        const qsizetype at = out.size();
        bool plain = true;
        for (QChar c : v) {
            const char16_t u = c.unicode();
            if (u >= 0x80 && (u < 0xA0 || u > 0xFF)) {
                plain = false;
                break;
            }
            out.append(char(u));
        }
        if (!plain) {
            out.truncate(at);
            out += files::toWindows1252(v);
        }
    }
}

} // namespace

QByteArray encodeSpoolValues(const QStringList& values)
{
    QByteArray out;
    appendValues(out, values);
    return out;
}

bool SpoolWriter::create(const QString& path)
{
    close();
    file_.setFileName(path);
    writePosition_ = 1;
    pageHeader_ = 0;
    page_.clear();
    return file_.open(QIODevice::ReadWrite | QIODevice::Truncate);
}

// Pages are kept in memory until they end: seeking the file for each block
// would flush it every time.
void SpoolWriter::startPage()
{
    flushPage();
    const qint64 previous = pageHeader_;
    if (previous > 0) {
        file_.seek(previous - 1 + 8);
        file_.write(position(writePosition_));
    }
    pageHeader_ = writePosition_;
    page_ = position(previous) + position(0) + QByteArray(8, '0');
    writePosition_ += page_.size();
}

void SpoolWriter::appendBlock(int block, int line, const QStringList& values)
{
    const qsizetype start = page_.size();
    page_.append(char(block & 0xff));
    i2(page_, line);
    i2(page_, 0);
    appendValues(page_, values);
    const int length = int(page_.size() - start - 5);
    page_[start + 3] = char((length >> 8) & 0xff);
    page_[start + 4] = char(length & 0xff);
    writePosition_ += page_.size() - start;
}

void SpoolWriter::endPage(int left, int top, int right, int bottom)
{
    if (pageHeader_ <= 0 || page_.isEmpty())
        return;
    QByteArray box;
    for (int v : {left, top, right, bottom})
        i2(box, v);
    page_.replace(16, 8, box);
    // The preview reads each page as soon as it is told of it.
    flushPage();
    file_.flush();
}

void SpoolWriter::flushPage()
{
    if (page_.isEmpty())
        return;
    file_.seek(pageHeader_ - 1);
    file_.write(page_);
    page_.clear();
}

void SpoolWriter::close()
{
    if (file_.isOpen()) {
        flushPage();
        file_.close();
    }
}

} // namespace printing
