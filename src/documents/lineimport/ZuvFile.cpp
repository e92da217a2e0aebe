/*
 * Decodes a survey export by position: one header record, then element records, each followed by
 * the number of detail records it announces. Fields cuts a record into columns, and readZuv moves
 * through the bytes by whole records. There are no separators, so the order and widths of the
 * reads are the format itself.
 */
#include "documents/lineimport/ZuvFile.h"

#include "platform/files/Paths.h"
#include "platform/files/TextCodec.h"
#include "platform/runtime/Conversions.h"

#include <QFile>

namespace lineimport {

namespace {

// Fields read one after the other from a record; NUL reads as a blank.
class Fields {
public:
    explicit Fields(const QByteArray& record) : record_(record) {}

    QString text(int width)
    {
        QByteArray bytes = record_.mid(at_, width);
        // The position moves by the full width whatever the content, so fields must be read in
        // record order, unwanted ones included.
        at_ += width;
        // NULs become blanks before decoding so that the later trimming removes them too.
        bytes.replace('\0', ' ');
        return files::fromWindows1252(bytes);
    }
    double number(int width) { return runtime::Val(text(width).trimmed()); }

private:
    QByteArray record_;
    int at_ = 0;
};

QString rightTrimmed(const QString& s)
{
    int n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

ZuvDetail readDetail(const QByteArray& record)
{
    Fields f(record);
    ZuvDetail d;
    d.libelle = f.text(80);
    for (int i = 0; i < 4; ++i)
        d.n[i] = f.number(16);
    d.n[4] = f.number(10);
    d.n[5] = f.number(10);
    return d;
}

} // namespace

std::optional<ZuvFile> readZuv(const QByteArray& bytes)
{
    if (bytes.size() < kZuvHeaderSize)
        return std::nullopt;
    ZuvFile z;
    Fields h(bytes.left(kZuvHeaderSize));
    z.header.label1 = rightTrimmed(h.text(200));
    z.header.label2 = rightTrimmed(h.text(30));
    z.header.titre = rightTrimmed(h.text(100));
    qsizetype at = kZuvHeaderSize;
    // Only a whole element record is read. Its widths must add up to kZuvElementSize: 20 + 80 + 3
    // + 16 + 10 + 10 + 4 = 143.
    while (at + kZuvElementSize <= bytes.size()) {
        Fields e(bytes.mid(at, kZuvElementSize));
        at += kZuvElementSize;
        ZuvElement el;
        el.code = e.text(20).trimmed();
        el.designation = rightTrimmed(e.text(80));
        // Read only to step over three characters.
        e.text(3);
        el.quantite1 = e.number(16);
        el.quantite2 = e.number(10);
        el.quantite3 = e.number(10);
        const int count = static_cast<int>(e.number(4));
        // The announced count is also bounded by the bytes left; a count of 0 or less reads no
        // detail.
        for (int i = 0; i < count && at + kZuvDetailSize <= bytes.size(); ++i) {
            el.details.push_back(readDetail(bytes.mid(at, kZuvDetailSize)));
            at += kZuvDetailSize;
        }
        z.elements.push_back(std::move(el));
    }
    return z;
}

std::optional<ZuvFile> readZuvFile(const QString& path)
{
    QFile file(files::nativePath(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return readZuv(file.readAll());
}

QString zuvGroupLabel(const ZuvHeader& header, const QString& fileName)
{
    if (header.label1.trimmed().isEmpty() && header.label2.trimmed().isEmpty()) {
        // Only the last extension goes: "a.b.ZUV" is grouped under "a.b".
        const int point = fileName.lastIndexOf(QLatin1Char('.'));
        return point < 0 ? fileName : fileName.left(point);
    }
    return header.label1 + QLatin1Char('\t') + header.label2;
}

} // namespace lineimport
