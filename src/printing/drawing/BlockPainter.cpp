/*
 * Draws a printed block on a surface, scaling layout units to device units. Items are drawn in
 * list order, so later ones lie over earlier ones, each by the method for its kind, and values are
 * handed out in turn to the items that carry one. During a draw, area_ and clipped_ are shared:
 * the first item reaching out of the block sets the clip, and the end of the draw lifts it.
 * Pictures and fonts are kept from one block to the next. The space below a block gets only the
 * vertical edges that run on through it.
 */
#include "printing/drawing/BlockPainter.h"

#include "printing/drawing/Barcodes.h"
#include "printing/drawing/ColourReduction.h"
#include "printing/drawing/DrawSurface.h"
#include "printing/drawing/ItemFont.h"
#include "printing/engine/PageDevice.h"
#include "printing/engine/PictureFile.h"
#include "printing/engine/PrintEngine.h"
#include "printing/engine/ValueMarkers.h"

#include <QFileInfo>

#include <algorithm>

namespace printing {

namespace {

// Frames cut by a block boundary run this far past it, out of the clip.
constexpr qreal kFrameExtension = 10;
constexpr qreal kMaxRadius = 20;

// Without a colour there is no outline, though a frame may still be filled. The square cap carries
// a line half its width past both ends.
QPen solidPen(qint32 colour, qreal width)
{
    if (colour == kNoColour)
        return QPen(Qt::NoPen);
    QPen pen(toQColor(colour), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    return pen;
}

QBrush brushOf(qint32 fill) { return fill == kNoColour ? QBrush(Qt::NoBrush) : QBrush(toQColor(fill)); }

} // namespace

// The layout is pointed to, not copied: the engine must keep it for as long as the result is used.
BlockToDraw blockToDraw(const PrintEngine& engine, int block, QPoint origin, const QStringList& values)
{
    BlockToDraw b;
    b.layout = &engine.layout();
    b.block = block;
    b.items = engine.blockItems(block);
    b.positions = engine.blockPositions(block);
    b.origin = origin;
    b.width = engine.columnWidth();
    b.values = values;
    return b;
}

// Scales the corners rather than a size, so two areas that share an edge in layout units share it
// in device units too.
QRectF BlockPainter::device(qreal left, qreal top, qreal right, qreal bottom) const
{
    return QRectF(QPointF(left * options_.scaleX, top * options_.scaleY),
                  QPointF(right * options_.scaleX, bottom * options_.scaleY));
}

void BlockPainter::draw(DrawSurface& s, const BlockToDraw& b)
{
    const LayoutBlock& block = b.layout->blocks[b.block];
    // Set before any item is drawn, since keepInside compares with it.
    area_ = device(b.origin.x(), b.origin.y(), b.origin.x() + b.width, b.origin.y() + block.height);
    clipped_ = false;
    if (options_.whiteBackground)
        s.fill(area_, Qt::white);
    // Items are placed in the whole layout, not in their block: with the block's top at 300 and
    // the origin at 50, an item at 320 goes to 70.
    const int dy = b.origin.y() - block.top;
    qsizetype value = 0;
    for (qsizetype n = 0; n < b.items.size(); ++n) {
        // A copy, so that reducing the colours leaves the layout untouched.
        LayoutItem item = b.layout->items[b.items[n]];
        if (options_.blackAndWhite) {
            const ItemColours c = reduceColours({item.fill, item.lineColour}, isDataItem(item.kind));
            item.fill = c.fill;
            item.lineColour = c.line;
        }
        const QRect& at = item.rect;
        // QRect's right and bottom are the last units inside it: a left of 10 and a width of 21
        // give 10 to 30, one unit less than the width. drawText adds that unit back.
        const QRectF r(QPointF(at.left() + b.origin.x(), at.top() + dy), QPointF(at.right() + b.origin.x(), at.bottom() + dy));
        switch (item.kind) {
        case kItemFrame:
            drawFrame(s, item, r, n < b.positions.size() ? b.positions.at(n) : QLatin1Char('I'));
            break;
        case kItemLine:
            drawLine(s, item, r);
            break;
        case kItemImage:
            drawPicture(s, item.imageFile, device(r.left(), r.top(), r.right(), r.bottom()));
            break;
        default:
            // The counter moves only for items that carry a value; moving it for others would
            // shift the values that follow. Past the end of the list the value is empty.
            if (isDataItem(item.kind))
                drawValue(s, item, r, carriesValue(item) ? b.values.value(value++) : item.text);
        }
    }
    // A clip left in place would cut the next block.
    if (clipped_)
        s.setClip(QRectF());
}

void BlockPainter::fillEmpty(DrawSurface& surface, const PrintEngine& engine, const EmptySpace& space)
{
    const PageDevice& device = engine.pageDevice();
    const QPoint origin(device.leftMargin() + space.column, device.topMargin() + space.line);
    // With no last block the layout stays null, and the space is at most whitened. No values are
    // needed, as only edges are drawn.
    const BlockToDraw last = space.lastBlock >= 0 ? blockToDraw(engine, space.lastBlock, origin, {}) : BlockToDraw();
    fillEmpty(surface, last, QRect(origin, QSize(engine.columnWidth(), space.height)));
}

void BlockPainter::fillEmpty(DrawSurface& s, const BlockToDraw& last, const QRect& area)
{
    // Left plus width, because QRect::right() would fall one unit short.
    const QRectF d = device(area.left(), area.top(), area.left() + area.width(), area.top() + area.height());
    s.setClip(d);
    if (options_.whiteBackground)
        s.fill(d, Qt::white);
    if (last.layout && last.block >= 0 && last.block < last.layout->blocks.size()) {
        for (qsizetype n = 0; n < last.items.size() && n < last.positions.size(); ++n) {
            const QChar position = last.positions.at(n);
            // H and X are the positions that drawFrame extends past the bottom; items at the
            // others do not go on below.
            if (position != QLatin1Char('H') && position != QLatin1Char('X'))
                continue;
            LayoutItem item = last.layout->items[last.items[n]];
            // The fill is passed although only the line is drawn: a dark fill decides the colour
            // of the line.
            if (options_.blackAndWhite)
                item.lineColour = reduceColours({item.fill, item.lineColour}, false).line;
            const QPen pen = solidPen(item.lineColour, item.lineWidth * options_.scaleX);
            // The offsets repeat those of drawFrame and drawLine for a width of 2; otherwise the
            // edge would shift sideways where the block ends. Only an upright line has an edge to
            // prolong.
            QList<qreal> edges;
            if (item.kind == kItemFrame)
                edges << item.rect.left() + (item.lineWidth == 2 ? 1 : 0) << item.rect.right();
            else if (item.kind == kItemLine && item.rect.left() == item.rect.right())
                edges << item.rect.left() + (item.lineWidth == 2 ? 0.5 : 0);
            for (qreal x : edges) {
                const qreal at = (x + last.origin.x()) * options_.scaleX;
                s.drawLine(QLineF(at, d.top(), at, d.bottom()), pen);
            }
        }
    }
    s.setClip(QRectF());
}

// `extent` must include the width of the pen. Once set, the clip stays for the rest of the block,
// so later calls cost nothing.
void BlockPainter::keepInside(DrawSurface& s, const QRectF& extent) const
{
    if (clipped_ || area_.contains(extent))
        return;
    s.setClip(area_);
    clipped_ = true;
}

void BlockPainter::drawFrame(DrawSurface& s, const LayoutItem& item, QRectF r, QChar position) const
{
    // A quarter of the shorter side, at most 20: a 60 x 200 frame gets 15, a 100 x 100 one gets
    // 20. It is taken before the frame is extended, so the extension does not alter the corners.
    const qreal radius = (item.valueFlags & kRoundedCorners) ? std::min(std::min(r.width(), r.height()) / 4, kMaxRadius) : 0;
    if (item.lineWidth == 2) {
        r.setLeft(r.left() + 1);
        r.setTop(r.top() + 1);
    }
    // A frame that comes from the block above has its top edge moved out of the block, where the
    // clip hides it; X moves both edges.
    if (position == QLatin1Char('X') || position == QLatin1Char('B'))
        r.setTop(r.top() - kFrameExtension);
    if (position == QLatin1Char('X') || position == QLatin1Char('H'))
        r.setBottom(r.bottom() + kFrameExtension);
    const QRectF d = device(r.left(), r.top(), r.right(), r.bottom());
    const qreal pen = item.lineWidth * options_.scaleX;
    // The stroke lies half on each side of the rectangle: a pen of 4 reaches 2 out.
    keepInside(s, d.adjusted(-pen / 2, -pen / 2, pen / 2, pen / 2));
    s.drawRect(d, radius * options_.scaleX, solidPen(item.lineColour, pen), brushOf(item.fill));
}

void BlockPainter::drawLine(DrawSurface& s, const LayoutItem& item, QRectF r) const
{
    if (item.lineWidth == 2) {
        // Half a unit inwards, across the line.
        if (r.width() >= r.height())
            r.translate(0, 0.5);
        else
            r.translate(0.5, 0);
    }
    const QRectF d = device(r.left(), r.top(), r.right(), r.bottom());
    const qreal pen = item.lineWidth * options_.scaleY;
    // Only the extent is normalised, as a line may run upwards; the line keeps its own corners and
    // so its slope.
    keepInside(s, d.normalized().adjusted(-pen / 2, -pen / 2, pen / 2, pen / 2));
    s.drawLine(QLineF(d.topLeft(), d.bottomRight()), solidPen(item.lineColour, pen));
}

// A failed read is kept as a null image and not tried again, and a file changed later is not read
// again. The reference holds only until the next insertion.
const QImage& BlockPainter::picture(const QString& file)
{
    auto found = pictures_.find(file);
    if (found == pictures_.end()) {
        // A format Qt cannot read draws nothing; the designer tells it.
        found = pictures_.insert(file, QImage(file));
    }
    return *found;
}

void BlockPainter::drawPicture(DrawSurface& s, const QString& file, const QRectF& r)
{
    if (file.isEmpty())
        return;
    const QImage& image = picture(file);
    if (image.isNull())
        return;
    keepInside(s, r);
    s.drawImage(r, image);
}

// Tries a picture, then a barcode, then text. A picture whose file is missing draws nothing, so
// its marker is never printed.
void BlockPainter::drawValue(DrawSurface& s, const LayoutItem& item, const QRectF& r, const QString& value)
{
    const QRectF d = device(r.left(), r.top(), r.right(), r.bottom());
    if (value.startsWith(imageMarker())) {
        const QString file = pictureFile(value.mid(imageMarker().size()));
        if (!file.isEmpty() && QFileInfo::exists(file))
            drawPicture(s, file, d);
        return;
    }
    // A barcode that cannot be made falls through to the text. One that is drawn skips the fill,
    // as its picture brings its own white ground.
    if (!item.barcode.isEmpty() && options_.barcodes && drawBarcode(s, item, d, value))
        return;
    // drawText measures with the surface's font, so it is set first.
    s.setFont(fontOf(item, s.resolution()));
    if (item.fill != kNoColour) {
        keepInside(s, d);
        s.fill(d, toQColor(item.fill));
    }
    drawText(s, item, d, value, item.lineColour);
}

QFont BlockPainter::fontOf(const LayoutItem& item, int dpi) const
{
    if (options_.font)
        return options_.font(item, dpi);
    // The style packs three bits: bold 1, italic 2, underline 4, so bold underlined is 5. The
    // resolution is part of the key because one item may be drawn on several surfaces.
    const FontKey key{item.fontName, item.fontSize, dpi, int(item.bold) | int(item.italic) << 1 | int(item.underline) << 2};
    auto found = fonts_.constFind(key);
    if (found == fonts_.cend())
        found = fonts_.insert(key, itemFont(item, dpi));
    return *found;
}

bool BlockPainter::drawBarcode(DrawSurface& s, const LayoutItem& item, const QRectF& r, const QString& value) const
{
    const std::optional<BarcodeDescription> d = parseBarcode(item.barcode);
    if (!d)
        return false;
    // Made at the size in device dots, so the bars need next to no rescaling.
    const QImage image = barcodePicture(value, *d, fontOf(item, s.resolution()), r.size().toSize());
    if (image.isNull())
        return false;
    keepInside(s, r);
    s.drawImage(r, image);
    return true;
}

} // namespace printing
