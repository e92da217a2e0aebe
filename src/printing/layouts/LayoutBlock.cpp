/*
 * Turns a layout into the bytes of its stored block and back again. Encoding appends the fields
 * one after another with no tags or offsets, so the reading functions must take them in the same
 * order and widths as the writing ones. Fields that some versions lack are chosen by the version
 * number, which is not in the block and has to be passed in. Pictures travel inside the block:
 * their files are read on encoding, and new temporary files are made on decoding.
 */
#include "printing/layouts/LayoutBlock.h"

#include "platform/files/Paths.h"
#include "platform/files/TempFiles.h"
#include "printing/layouts/BinaryBlock.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace printing {

namespace {

// True is stored as -1, all 16 bits set; the readers take anything but 0 as true.
int flag16(bool on) { return on ? -1 : 0; }

// The corners are put in order first, because an item may hold its right edge left of its left
// one, as a line drawn backwards does. The comparisons include the edges, so an item that only
// touches the page is kept.
bool meets(const QRect& r, const QRect& page)
{
    const int left = std::min(r.left(), r.right()), right = std::max(r.left(), r.right());
    const int top = std::min(r.top(), r.bottom()), bottom = std::max(r.top(), r.bottom());
    return left <= page.right() && right >= page.left() && top <= page.bottom() && bottom >= page.top();
}

void writeBlock(BinaryWriter& out, const LayoutBlock& b)
{
    out.text(b.name);
    out.text(b.shortTitle);
    out.i2(b.top);
    out.i2(b.height);
    out.i2(flag16(b.atBottom));
    out.i2(flag16(b.breakBefore));
    out.i2(flag16(b.breakAfter));
    out.i2(flag16(b.hidden));
    out.countedBytes(b.itemList);
    out.countedBytes(b.positions);
    out.i2(flag16(b.empty));
}

LayoutBlock readBlock(BinaryReader& in)
{
    LayoutBlock b;
    b.name = in.text();
    b.shortTitle = in.text();
    b.top = in.i2();
    b.height = in.i2();
    b.atBottom = in.i2() != 0;
    b.breakBefore = in.i2() != 0;
    b.breakAfter = in.i2() != 0;
    b.hidden = in.i2() != 0;
    b.itemList = in.countedBytes();
    b.positions = in.countedBytes();
    b.empty = in.i2() != 0;
    return b;
}

// An empty path or a file that cannot be opened gives no bytes, so the item is written with a
// picture length of 0 and the save goes on.
QByteArray pictureBytes(const QString& path)
{
    QFile file(files::nativePath(path));
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The order and widths here are the format: a change needs the same change in readItem, under a
// new version number, or blocks already stored are misread.
void writeItem(BinaryWriter& out, const LayoutItem& i)
{
    out.byte(i.kind);
    out.i4(i.rect.left());
    out.i4(i.rect.top());
    out.i4(i.rect.right());
    out.i4(i.rect.bottom());
    out.text(i.text);
    out.text(i.fontName);
    out.byte(i.italic);
    out.byte(i.fontSize);
    out.byte(i.bold);
    out.byte(i.underline);
    out.i4(i.fill);
    out.i4(i.lineColour);
    out.text(i.format);
    out.text(i.name);
    out.byte(i.heading);
    // The multi-line flag is worked out again at load, so a data item with flags 18 (16 + 2) is
    // stored with 2.
    out.i2(isDataItem(i.kind) ? i.displayFlags & ~kMultiLine : i.displayFlags);
    out.byte(i.selected);
    out.byte(i.lineWidth);
    out.i2(i.valueFlags);
    out.text(i.imageFile);
    out.byte(i.occurrence);
    out.text(i.expression);
    out.text(i.barcode);
    out.byte(i.currency);
    if (i.kind == kItemImage) {
        const QByteArray bytes = pictureBytes(i.imageFile);
        out.i4(qint32(bytes.size()));
        out.raw(bytes);
    }
}

// Returns the path of the new file, or an empty string when it could not be made or fully written.
// No bytes at all still give a file, an empty one.
QString pictureFile(const QByteArray& bytes)
{
    const QString path = files::temporaryFileName(QStringLiteral("zuv"), QDir::tempPath());
    if (path.isEmpty())
        return QString();
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush())
        return path;
    // A picture that could not be written leaves no empty file behind.
    file.close();
    // The file is closed before this because Windows does not delete an open file.
    QFile::remove(path);
    return QString();
}

LayoutItem readItem(BinaryReader& in, int version)
{
    LayoutItem i;
    i.kind = in.byte();
    int edges[4];
    // Version 3 holds each edge in two bytes, the other versions in four; the wrong width would
    // shift every field after it.
    for (int& e : edges)
        e = version == 3 ? in.i2() : in.i4();
    i.rect = QRect(QPoint(edges[0], edges[1]), QPoint(edges[2], edges[3]));
    i.text = in.text();
    i.fontName = in.text();
    i.italic = in.byte() != 0;
    i.fontSize = in.byte();
    i.bold = in.byte() != 0;
    i.underline = in.byte() != 0;
    i.fill = in.i4();
    i.lineColour = in.i4();
    i.format = in.text();
    i.name = in.text();
    i.heading = in.byte();
    i.displayFlags = in.i2() | kItemRead;
    i.selected = in.byte() != 0;
    i.lineWidth = in.byte();
    i.valueFlags = in.i2();
    i.imageFile = in.text();
    i.occurrence = in.byte();
    i.expression = in.text();
    // Version 6 has the barcode but not the currency flag, version 5 neither; a field not read
    // keeps its default from LayoutItem. Numbers below 3 are read like version 7.
    if (version >= 6 || version < 3)
        i.barcode = in.text();
    if (version >= 7 || version < 3)
        i.currency = in.byte() != 0;
    if (i.kind == kItemImage) {
        i.imageFile = pictureFile(in.raw(in.i4()));
        i.picture = files::SharedTemporaryFile(i.imageFile);
    }
    return i;
}

} // namespace

QByteArray encodeLayout(const Layout& l, const QRect& page)
{
    QByteArray bytes;
    BinaryWriter out(bytes);
    out.longText(l.script);
    // Taken from the two edges because QRect::width() counts both of them: edges 0 and 100 give
    // 100 here, not 101.
    out.i2(page.right() - page.left());
    out.i2(flag16(l.labels));
    out.i2(l.orientation);
    out.i2(l.labelWidth);
    out.i2(l.labelHeight);
    out.i2(l.labelGapAcross);
    out.i2(l.labelGapDown);
    out.i2(l.labelsAcross);
    // Counts are stored as the last index, so an empty list is written as -1 and the reading loop
    // does not run.
    out.i2(int(l.blocks.size()) - 1);
    for (const LayoutBlock& b : l.blocks)
        writeBlock(out, b);
    QList<const LayoutItem*> kept;
    for (const LayoutItem& i : l.items)
        if (meets(i.rect, page))
            kept << &i;
    out.i2(int(kept.size()) - 1);
    for (const LayoutItem* i : kept)
        writeItem(out, *i);
    out.longText(l.sortOrder);
    return bytes;
}

void ConvertitRubriquesEdition(BinaryReader& file, int lastItem, QList<LayoutItem>& items, int version)
{
    items.clear();
    for (int n = 0; n <= lastItem; ++n)
        items << readItem(file, version);
}

void decodeLayout(const QByteArray& block, int version, Layout& l)
{
    BinaryReader in(block);
    l.script = in.longText();
    l.pageWidth = in.i2();
    l.labels = in.i2() != 0;
    l.orientation = version > 4 || version < 3 ? in.i2() : 0;
    l.labelWidth = in.i2();
    l.labelHeight = in.i2();
    l.labelGapAcross = in.i2();
    l.labelGapDown = in.i2();
    l.labelsAcross = in.i2();
    l.blocks.clear();
    const int lastBlock = in.i2();
    int top = 0;
    for (int n = 0; n <= lastBlock; ++n) {
        LayoutBlock b = readBlock(in);
        // The stored top is replaced by the sum of the heights above: heights 50, 20 and 30 give
        // tops 0, 50 and 70.
        b.top = top;
        top += b.height;
        l.blocks << b;
    }
    try {
        ConvertitRubriquesEdition(in, in.i2(), l.items, version);
        // Blocks written before the sort order existed simply end here.
        l.sortOrder = in.atEnd() ? QString() : in.longText();
    } catch (...) {
        // The pictures already written go with their items.
        l.items.clear();
        throw;
    }
}

void releasePictures(Layout& layout)
{
    for (LayoutItem& i : layout.items)
        i.picture = {};
}

} // namespace printing
