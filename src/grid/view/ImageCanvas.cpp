#include "grid/view/ImageCanvas.h"

#include <QFontMetrics>
#include <QPainter>

namespace grid {

namespace {

// Grid texts are Latin words and numbers: laid out without OpenType
// shaping, as the platform grid drew its cells, at a fraction of the cost.
// Scripts that need shaping still get it.
QFont cellFont(const QWidget* widget)
{
    QFont f = widget ? widget->font() : QFont();
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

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
    if (surface_ && surface_->size() != image_.size()) {
        image_ = resized(image_, surface_->size());
        ++serial_;
    }
    if (header_ && header_->size() != headerImage_.size()) {
        headerImage_ = resized(headerImage_, header_->size());
        ++serial_;
    }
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

void ImageCanvas::fill(const QRect& rect, quint32 c, Target t)
{
    QPainter& p = painter(t);
    p.setClipping(false);
    p.fillRect(rect, colour(c));
}

void ImageCanvas::line(const QPoint& from, const QPoint& to, quint32 c, Target t)
{
    QPainter& p = painter(t);
    p.setClipping(false);
    p.setPen(colour(c));
    p.drawLine(from, to);
}

void ImageCanvas::frame(const QRect& rect, quint32 c, int penStyle)
{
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
    QPainter& p = painter(t);
    const QFont base = cellFont(widget(t));
    const QFont f = title ? font(*title, base) : base;
    if (!(f == painterFont_)) {
        p.setFont(f);
        painterFont_ = f;
    }
    p.setPen(colour(c));
    p.setClipRect(rect);
    const Qt::Alignment h = (flags & 2) ? Qt::AlignRight : (flags & 1) ? Qt::AlignHCenter : Qt::AlignLeft;
    p.drawText(rect, int(h | Qt::AlignVCenter | Qt::TextSingleLine), s);
}

int ImageCanvas::textWidth(const QString& s, const TitleFont& title) const
{
    return QFontMetrics(font(title, cellFont(surface_))).horizontalAdvance(s);
}

void ImageCanvas::invert(const QRect& rect, quint32 c)
{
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

void ImageCanvas::copyToScreen(const QRect& rect, Target t)
{
    ++copies_;
    if (QWidget* w = widget(t))
        w->update(rect);
}

} // namespace grid
