/*
 * Drawing calls are kept in a list and played onto in-memory images only when the pixels are
 * needed: when an image is read, resized, scrolled or copied for the drag ghost, or when the list
 * is full. pending_ holds the calls in drawing order and extents_ their bounds, index for index.
 * One painter stays open between calls to save setup, so it must be ended before an image is read
 * or replaced. Header drawing falls back to the surface when there is no header widget.
 */
#include "grid/view/ImageCanvas.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace grid {

namespace {

// Beyond this many calls kept, they are drawn: a host that never lets the
// widget paint still keeps a bounded list.
constexpr size_t kMaxPending = 2048;

// Grid texts are Latin words and numbers: laid out without OpenType
// shaping, as the platform grid drew its cells, at a fraction of the cost.
// Scripts that need shaping still get it.
QFont cellFont(const QWidget* widget)
{
    QFont f = widget ? widget->font() : QFont();
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

// The old picture stays at the top left and new area is white. The size is at least 1 by 1,
// because a null image cannot be painted on.
QImage resized(const QImage& old, const QSize& size)
{
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    if (!old.isNull()) {
        QPainter p(&image);
        p.drawImage(0, 0, old);
    }
    return image;
}

} // namespace

ImageCanvas::ImageCanvas(QWidget* surface, QWidget* header) : surface_(surface), header_(header)
{
    resizeToWidgets();
}

// Red sits in the low byte: 0xFF8000 gives red 0, green 128, blue 255. Bits above the 24th are
// ignored.
QColor ImageCanvas::colour(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

quint32 ImageCanvas::bgr(const QColor& c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

// Qt gives a point size of -1 for a font set in pixels; font() ignores sizes of 0 or less and then
// keeps the base font's size.
TitleFont ImageCanvas::surfaceFont() const
{
    const QFont f = surface_ ? surface_->font() : QFont();
    TitleFont t;
    t.name = f.family();
    t.size = f.pointSizeF();
    t.italic = f.italic();
    t.bold = f.bold();
    t.underline = f.underline();
    t.colour = surface_ ? bgr(surface_->palette().color(QPalette::WindowText)) : 0;
    return t;
}

// An empty name or a size of 0 or less keeps the base's own, but italic, bold and underline are
// overwritten in any case.
QFont ImageCanvas::font(const TitleFont& title, const QFont& base)
{
    QFont f = base;
    if (!title.name.isEmpty())
        f.setFamily(title.name);
    if (title.size > 0)
        f.setPointSizeF(title.size);
    f.setItalic(title.italic);
    f.setBold(title.bold);
    f.setUnderline(title.underline);
    return f;
}

void ImageCanvas::resizeToWidgets()
{
    const bool surfaceResized = surface_ && surface_->size() != image_.size();
    const bool headerResized = header_ && header_->size() != headerImage_.size();
    if (!surfaceResized && !headerResized)
        return;
    // The calls kept were made for the images as they are.
    drawPending();
    // The painter may still be open on an image about to be replaced.
    endPainting();
    if (surfaceResized) {
        image_ = resized(image_, surface_->size());
        ++serial_;
    }
    if (headerResized) {
        headerImage_ = resized(headerImage_, header_->size());
        ++serial_;
    }
}

GridCanvas::Target ImageCanvas::drawnOn(Target t) const
{
    return t == Target::Header && header_ ? Target::Header : Target::Surface;
}

// Expects a target already resolved by drawnOn(), and does not itself check for a header widget.
QImage& ImageCanvas::target(Target t)
{
    return t == Target::Header ? headerImage_ : image_;
}

QWidget* ImageCanvas::widget(Target t) const
{
    return t == Target::Header && header_ ? header_.data() : surface_.data();
}

// Kept calls are played first, then the painter is closed, so the caller reads a finished image
// that nothing is painting on.
const QImage& ImageCanvas::image(Target t) const
{
    drawPending();
    endPainting();
    return drawnOn(t) == Target::Header ? headerImage_ : image_;
}

QSize ImageCanvas::size(Target t) const
{
    // Drawing never changes the images' sizes: nothing need be drawn first.
    return (drawnOn(t) == Target::Header ? headerImage_ : image_).size();
}

// Moving to the other image ends the painter and begins a new one. That resets its font, so
// painterFont_ is read again; otherwise play() could skip a setFont that is needed.
QPainter& ImageCanvas::painter(Target t)
{
    QImage& image = target(t);
    if (painter_.isActive() && painter_.device() != &image)
        painter_.end();
    if (!painter_.isActive()) {
        painter_.begin(&image);
        painterFont_ = painter_.font();
    }
    return painter_;
}

void ImageCanvas::endPainting() const
{
    if (painter_.isActive())
        painter_.end();
}

// Must never be smaller than what play() paints, or record() would drop a call that still shows.
// Lines and frames get a margin for the pen: drawRect on a 10 pixel wide rectangle at 0 reaches
// column 10, and the bounds run from -1 to 11.
QRect ImageCanvas::Call::bounds() const
{
    switch (kind) {
    case Kind::Text:
    case Kind::Picture:
        // Clipped to their rectangle.
        return rect;
    case Kind::Line:
        return QRect(rect.topLeft(), to).normalized().adjusted(-1, -1, 1, 1);
    case Kind::Frame:
        return rect.normalized().adjusted(-1, -1, 2, 2);
    case Kind::Fill:
    case Kind::Invert:
        break;
    }
    return rect.isValid() ? rect : rect.normalized().adjusted(-1, -1, 1, 1);
}

// An opaque fill first removes the kept calls it hides, then joins the list itself, so repeated
// redraws of the same cells don't pile up.
void ImageCanvas::record(Call&& call)
{
    if (call.kind == Call::Kind::Fill && call.rect.isValid()) {
        // Calls whose pixels this opaque fill covers whole would never show.
        // Nothing kept moves pixels (a scroll is drawn at once), so a call
        // paints within its bounds for good.
        // The scan runs over every call kept: valid bounds, the usual ones,
        // are compared inline, without the library's normalizing call.
        const QRect& r = call.rect;
        const auto covered = [&](const Extent& e) {
            const QRect& b = e.bounds;
            if (e.target != call.target)
                return false;
            if (!b.isValid())
                return r.contains(b);
            return b.left() >= r.left() && b.right() <= r.right() && b.top() >= r.top() && b.bottom() <= r.bottom();
        };
        auto first = std::find_if(extents_.begin(), extents_.end(), covered);
        // Compacts both lists in place, keeping their order and their matching indexes. With A, B,
        // C, D kept and B and D covered, kept starts at 1, C moves there, and the lists are cut to
        // 2.
        if (first != extents_.end()) {
            size_t kept = size_t(first - extents_.begin());
            for (size_t i = kept + 1; i < extents_.size(); ++i) {
                if (covered(extents_[i]))
                    continue;
                pending_[kept] = std::move(pending_[i]);
                extents_[kept] = extents_[i];
                ++kept;
            }
            pending_.erase(pending_.begin() + qsizetype(kept), pending_.end());
            extents_.resize(kept);
        }
    }
    extents_.push_back({call.bounds(), call.target});
    pending_.push_back(std::move(call));
    // Reaching the limit draws at once, so the list is empty again after the 2048th call.
    if (pending_.size() >= kMaxPending)
        drawPending();
}

// Leaves the painter open; whoever then reads or replaces an image must call endPainting() too.
void ImageCanvas::drawPending() const
{
    if (pending_.empty())
        return;
    // The images are a cache of the calls: drawing them into it changes
    // nothing of what the canvas shows.
    auto* self = const_cast<ImageCanvas*>(this);
    for (const Call& c : pending_)
        self->play(c);
    pending_.clear();
    extents_.clear();
}

// The painter's state carries over from one call to the next, so each kind sets or clears the
// clipping it needs.
void ImageCanvas::play(const Call& c)
{
    QPainter& p = painter(c.target);
    switch (c.kind) {
    case Call::Kind::Fill:
        p.setClipping(false);
        p.fillRect(c.rect, colour(c.colour));
        break;
    case Call::Kind::Line:
        p.setClipping(false);
        p.setPen(colour(c.colour));
        p.drawLine(c.rect.topLeft(), c.to);
        break;
    case Call::Kind::Frame: {
        QPen pen(colour(c.colour));
        // Style 1 is dashed, 2 dotted, anything else solid.
        pen.setStyle(c.flags == 1 ? Qt::DashLine : c.flags == 2 ? Qt::DotLine : Qt::SolidLine);
        p.setClipping(false);
        p.setPen(pen);
        p.drawRect(c.rect);
        break;
    }
    case Call::Kind::Text: {
        if (!(c.font == painterFont_)) {
            p.setFont(c.font);
            painterFont_ = c.font;
        }
        p.setPen(colour(c.colour));
        p.setClipRect(c.rect);
        // Bit 2 wins over bit 1, so flags of 3 align right.
        const Qt::Alignment h = (c.flags & 2) ? Qt::AlignRight : (c.flags & 1) ? Qt::AlignHCenter : Qt::AlignLeft;
        p.drawText(c.rect, int(h | Qt::AlignVCenter | Qt::TextSingleLine), c.text);
        break;
    }
    case Call::Kind::Invert:
        p.setClipping(false);
        // XOR with the same colour twice restores the pixels: 0x12 becomes 0xED under 0xFF, then
        // 0x12 again. The normal mode must come back afterwards, or later calls would be XORed
        // too.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.fillRect(c.rect, colour(c.colour));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
    case Call::Kind::Picture: {
        // The strip holds count square pictures side by side, numbered from 1. With a strip 64
        // wide and a count of 4, side is 16 and picture 3 starts at x 32; in a cell 20 high it is
        // drawn 2 pixels down.
        const int side = c.strip.width() / c.count;
        p.setClipRect(c.rect);
        p.drawImage(QPoint(c.rect.left(), c.rect.top() + (c.rect.height() - side) / 2), c.strip,
                    QRect((c.flags - 1) * side, 0, side, side));
        break;
    }
    }
}

void ImageCanvas::fill(const QRect& rect, quint32 c, Target t)
{
    record({.kind = Call::Kind::Fill, .target = drawnOn(t), .rect = rect, .colour = c});
}

void ImageCanvas::line(const QPoint& from, const QPoint& to, quint32 c, Target t)
{
    // The start point travels as a one-pixel rectangle, and play() takes it back from the top left
    // corner.
    record({.kind = Call::Kind::Line, .target = drawnOn(t), .rect = QRect(from, from), .to = to, .colour = c});
}

void ImageCanvas::frame(const QRect& rect, quint32 c, int penStyle)
{
    record({.kind = Call::Kind::Frame, .target = Target::Surface, .rect = rect, .colour = c, .flags = penStyle});
}

// The font is settled when the text is recorded, so a later change of the widget's font leaves
// kept calls alone.
QFont ImageCanvas::textFont(const TitleFont* title, Target t)
{
    const int i = t == Target::Header && header_ ? 1 : 0;
    // Built again only when the widget's font changes: a font copied and
    // changed for each text costs an allocation.
    const QFont current = widget(t) ? widget(t)->font() : QFont();
    if (!cellFontSet_[i] || !(current == widgetFont_[i])) {
        widgetFont_[i] = current;
        cellFont_[i] = cellFont(widget(t));
        cellFontSet_[i] = true;
    }
    if (!title)
        return cellFont_[i];
    // Only the last title font is remembered, and it is rebuilt when either the title or the cell
    // font under it differs.
    if (!titleFontSet_ || !(*title == lastTitle_) || !(cellFont_[i] == lastTitleBase_)) {
        titleFontSet_ = true;
        lastTitle_ = *title;
        lastTitleBase_ = cellFont_[i];
        lastTitleFont_ = font(*title, cellFont_[i]);
    }
    return lastTitleFont_;
}

void ImageCanvas::text(const QRect& rect, const QString& s, int flags, quint32 c, const TitleFont* title, Target t)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    record({.kind = Call::Kind::Text,
            .target = drawnOn(t),
            .rect = rect,
            .colour = c,
            .flags = flags,
            .text = s,
            .font = textFont(title, t)});
}

// Measures with the same unshaped font that text() uses on the surface, so widths agree with what
// is drawn there.
int ImageCanvas::textWidth(const QString& s, const TitleFont& title) const
{
    return QFontMetrics(font(title, cellFont(surface_))).horizontalAdvance(s);
}

void ImageCanvas::invert(const QRect& rect, quint32 c)
{
    record({.kind = Call::Kind::Invert, .target = Target::Surface, .rect = rect, .colour = c});
}

// An index outside 1 to count draws nothing, which also keeps play() from dividing by a count of
// 0.
void ImageCanvas::picture(int index, int count, const QRect& cell)
{
    if (strip_.isNull() || count < 1 || index < 1 || index > count)
        return;
    record({.kind = Call::Kind::Picture,
            .target = Target::Surface,
            .rect = cell,
            .flags = index,
            .count = count,
            .strip = strip_});
}

// Moves the part of rect that stays inside it; positive dy goes down. With top 20, height 100 and
// dy 18, rows 20 to 101 land at 38. The strip left behind keeps its old pixels, so the caller has
// to redraw it. A move of the full height or more does nothing.
void ImageCanvas::scroll(const QRect& rect, int dy)
{
    const QRect from = dy > 0 ? QRect(rect.left(), rect.top(), rect.width(), rect.height() - dy)
                              : QRect(rect.left(), rect.top() - dy, rect.width(), rect.height() + dy);
    if (from.height() <= 0)
        return;
    drawPending();
    endPainting();
    // Source and destination overlap in the same image, so the pixels are copied out first.
    const QImage moved = image_.copy(from);
    QPainter& p = painter(Target::Surface);
    p.setClipping(false);
    p.drawImage(from.topLeft() + QPoint(0, dy), moved);
}

// A negative x ends the drag. The ghost is kept apart from the image, so moving it needs no
// redrawing of the grid.
void ImageCanvas::dragGhost(const QRect& title, int x)
{
    const QRect before = ghostRect_;
    if (x < 0) {
        ghost_ = QImage();
        ghostRect_ = QRect();
    } else {
        // The title's picture in inverted colours, outlined.
        drawPending();
        endPainting();
        ghost_ = image_.copy(QRect(title.left(), 1, title.right() - title.left(), std::max(1, title.bottom() - 1)));
        ghost_.invertPixels();
        QPainter p(&ghost_);
        p.setPen(Qt::black);
        // A one-pixel outline reaches one past the rectangle's size, hence the shrinking by 1 to
        // keep it inside the ghost.
        p.drawRect(ghost_.rect().adjusted(0, 0, -1, -1));
        ghostRect_ = QRect(QPoint(x, 1), ghost_.size());
    }
    // Both the old and the new place are repainted, or the ghost would leave a trail.
    if (surface_)
        surface_->update(before.united(ghostRect_));
}

// Nothing is copied here: update() schedules a paint, and the kept calls are drawn when the widget
// then asks for image().
void ImageCanvas::copyToScreen(const QRect& rect, Target t)
{
    ++copies_;
    if (QWidget* w = widget(t))
        w->update(rect);
}

} // namespace grid
