#include "grid/view/ImageCanvas.h"

#include <QFontMetrics>
#include <QPainter>

#include <cstring>

namespace grid {

namespace {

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

// Into the image's own memory: sharing the kept image would cost a new
// image at the next drawing.
void copyPixels(const QImage& from, QImage& to)
{
    if (from.size() == to.size() && from.format() == to.format())
        std::memcpy(to.bits(), from.constBits(), size_t(from.sizeInBytes()));
    else
        to = from.copy();
}

} // namespace

ImageCanvas::ImageCanvas(QWidget* surface, QWidget* header) : surface_(surface), header_(header)
{
    resizeToWidgets();
}

QColor ImageCanvas::colour(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

quint32 ImageCanvas::bgr(const QColor& c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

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
    endPainting();
    if (surface_ && surface_->size() != image_.size())
        image_ = resized(image_, surface_->size());
    if (header_ && header_->size() != headerImage_.size())
        headerImage_ = resized(headerImage_, header_->size());
}

QImage& ImageCanvas::target(Target t)
{
    return t == Target::Header && header_ ? headerImage_ : image_;
}

QWidget* ImageCanvas::widget(Target t) const
{
    return t == Target::Header && header_ ? header_.data() : surface_.data();
}

const QImage& ImageCanvas::image(Target t) const
{
    endPainting();
    return t == Target::Header && header_ ? headerImage_ : image_;
}

QSize ImageCanvas::size(Target t) const
{
    return image(t).size();
}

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

void ImageCanvas::draw(const FrameOp& op)
{
    QPainter& p = painter(op.target);
    switch (op.kind) {
    case FrameOp::Kind::Fill:
        p.setClipping(false);
        p.fillRect(op.rect, colour(op.colour));
        break;
    case FrameOp::Kind::Line:
        p.setClipping(false);
        p.setPen(colour(op.colour));
        p.drawLine(op.rect.topLeft(), op.rect.bottomRight());
        break;
    case FrameOp::Kind::Text: {
        const QFont base = widget(op.target) ? widget(op.target)->font() : QFont();
        const QFont f = op.titled ? font(op.font, base) : base;
        if (!(f == painterFont_)) {
            p.setFont(f);
            painterFont_ = f;
        }
        p.setPen(colour(op.colour));
        p.setClipRect(op.rect);
        const Qt::Alignment h = (op.flags & 2) ? Qt::AlignRight : (op.flags & 1) ? Qt::AlignHCenter : Qt::AlignLeft;
        p.drawText(op.rect, int(h | Qt::AlignVCenter | Qt::TextSingleLine), op.text);
        break;
    }
    }
}

void ImageCanvas::fill(const QRect& rect, quint32 c, Target t)
{
    FrameOp op{FrameOp::Kind::Fill, rect, {}, 0, c, false, {}, t};
    if (framing_)
        frameOps_.append(std::move(op));
    else
        draw(op);
}

void ImageCanvas::line(const QPoint& from, const QPoint& to, quint32 c, Target t)
{
    FrameOp op{FrameOp::Kind::Line, QRect(from, to), {}, 0, c, false, {}, t};
    if (framing_)
        frameOps_.append(std::move(op));
    else
        draw(op);
}

void ImageCanvas::frame(const QRect& rect, quint32 c, int penStyle)
{
    playFrame();
    QPainter& p = painter(Target::Surface);
    QPen pen(colour(c));
    pen.setStyle(penStyle == 1 ? Qt::DashLine : penStyle == 2 ? Qt::DotLine : Qt::SolidLine);
    p.setClipping(false);
    p.setPen(pen);
    p.drawRect(rect);
}

void ImageCanvas::text(const QRect& rect, const QString& s, int flags, quint32 c, const TitleFont* title, Target t)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    FrameOp op{FrameOp::Kind::Text, rect, s, flags, c, title != nullptr, title ? *title : TitleFont(), t};
    if (framing_)
        frameOps_.append(std::move(op));
    else
        draw(op);
}

int ImageCanvas::textWidth(const QString& s, const TitleFont& title) const
{
    const QFont base = surface_ ? surface_->font() : QFont();
    return QFontMetrics(font(title, base)).horizontalAdvance(s);
}

void ImageCanvas::invert(const QRect& rect, quint32 c)
{
    playFrame();
    QPainter& p = painter(Target::Surface);
    p.setClipping(false);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.fillRect(rect, colour(c));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void ImageCanvas::picture(int index, int count, const QRect& cell)
{
    if (strip_.isNull() || count < 1 || index < 1 || index > count)
        return;
    const int side = strip_.width() / count;
    playFrame();
    QPainter& p = painter(Target::Surface);
    p.setClipRect(cell);
    p.drawImage(QPoint(cell.left(), cell.top() + (cell.height() - side) / 2), strip_,
                QRect((index - 1) * side, 0, side, side));
}

void ImageCanvas::scroll(const QRect& rect, int dy)
{
    const QRect from = dy > 0 ? QRect(rect.left(), rect.top(), rect.width(), rect.height() - dy)
                              : QRect(rect.left(), rect.top() - dy, rect.width(), rect.height() + dy);
    if (from.height() <= 0)
        return;
    playFrame();
    endPainting();
    const QImage moved = image_.copy(from);
    QPainter& p = painter(Target::Surface);
    p.setClipping(false);
    p.drawImage(from.topLeft() + QPoint(0, dy), moved);
}

void ImageCanvas::dragGhost(const QRect& title, int x)
{
    const QRect before = ghostRect_;
    if (x < 0) {
        ghost_ = QImage();
        ghostRect_ = QRect();
    } else {
        // The title's picture in inverted colours, outlined.
        playFrame();
        endPainting();
        ghost_ = image_.copy(QRect(title.left(), 1, title.right() - title.left(), std::max(1, title.bottom() - 1)));
        ghost_.invertPixels();
        QPainter p(&ghost_);
        p.setPen(Qt::black);
        p.drawRect(ghost_.rect().adjusted(0, 0, -1, -1));
        ghostRect_ = QRect(QPoint(x, 1), ghost_.size());
    }
    if (surface_)
        surface_->update(before.united(ghostRect_));
}

bool ImageCanvas::FrameOp::operator==(const FrameOp& o) const
{
    const auto sameFont = [&] {
        return font.name == o.font.name && font.size == o.font.size && font.colour == o.font.colour
               && font.italic == o.font.italic && font.bold == o.font.bold && font.underline == o.font.underline;
    };
    return kind == o.kind && rect == o.rect && target == o.target && colour == o.colour && flags == o.flags
           && titled == o.titled && text == o.text && (!titled || sameFont());
}

void ImageCanvas::beginFrame()
{
    playFrame();
    framing_ = true;
    frameOps_.clear();
}

// Drawn again only when it differs from the frame kept; kept when each image
// it touches starts with a fill of the whole image, so that nothing drawn
// before it shows through.
void ImageCanvas::endFrame()
{
    if (!framing_)
        return;
    framing_ = false;
    const QFont font = surface_ ? surface_->font() : QFont();
    const QFont headerFont = header_ ? header_->font() : QFont();
    bool touches[2] = {false, false};
    bool whole = true;
    for (const FrameOp& op : std::as_const(frameOps_)) {
        bool& touched = touches[op.target == Target::Header && header_ ? 1 : 0];
        if (!touched)
            whole = whole && op.kind == FrameOp::Kind::Fill && op.rect.contains(target(op.target).rect());
        touched = true;
    }
    if (kept_.valid && whole && kept_.ops == frameOps_ && kept_.size == image_.size()
        && kept_.headerSize == headerImage_.size() && kept_.font == font && kept_.headerFont == headerFont) {
        endPainting();
        if (touches[0])
            copyPixels(kept_.image, image_);
        if (touches[1])
            copyPixels(kept_.headerImage, headerImage_);
        frameOps_.clear();
        return;
    }
    for (const FrameOp& op : std::as_const(frameOps_))
        draw(op);
    kept_ = KeptFrame();
    if (!whole)
        return;
    endPainting();
    kept_ = {std::move(frameOps_), image_.size(), headerImage_.size(), font, headerFont,
             touches[0] ? image_.copy() : QImage(), touches[1] ? headerImage_.copy() : QImage(), true};
    frameOps_.clear();
}

// Drawing of another kind inside a frame: the frame is drawn as it stands,
// and not kept.
void ImageCanvas::playFrame()
{
    if (!framing_)
        return;
    framing_ = false;
    for (const FrameOp& op : std::as_const(frameOps_))
        draw(op);
    frameOps_.clear();
    kept_ = KeptFrame();
}

void ImageCanvas::copyToScreen(const QRect& rect, Target t)
{
    ++copies_;
    if (QWidget* w = widget(t))
        w->update(rect);
}

} // namespace grid
