/*
 * Draws on a QPainter while avoiding clipping and text shaping where it can. setClip() only
 * records the area; drawings pass their extent to keepInside(), which sets the painter's clip when
 * the extent leaves that area. setFont() must come before any text, because it selects the cached
 * FaceMetrics that measuring and drawing share. drawText() places glyphs itself and hands centred,
 * too tall or unmappable texts to drawShaped().
 */
#include "printing/drawing/PainterSurface.h"

#include <QPaintDevice>
#include <QGlyphRun>
#include <QPainterPath>

#include <algorithm>

namespace printing {

int PainterSurface::resolution() const { return painter_.device()->logicalDpiY(); }

void PainterSurface::setClip(const QRectF& area)
{
    // The same area asked again leaves the painter's clip on. A new or empty one takes it off, and
    // keepInside() sets the next clip when a drawing needs it.
    if (clipSet_ && (area.isEmpty() || area != clip_)) {
        painter_.setClipping(false);
        clipSet_ = false;
    }
    clip_ = area;
}

void PainterSurface::keepInside(const QRectF& extent)
{
    // Once on, the painter's clip stays until setClip() changes the area, so later drawings have
    // nothing to test. An empty clip_ means no limit.
    if (clipSet_ || clip_.isEmpty() || clip_.contains(extent))
        return;
    painter_.setClipRect(clip_);
    clipSet_ = true;
}

void PainterSurface::fill(const QRectF& area, const QColor& colour)
{
    keepInside(area);
    painter_.fillRect(area, colour);
}

namespace {

QRectF withPen(const QRectF& rect, const QPen& pen)
{
    // Half the pen lies outside the outline: a pen of 4 around 10 to 20 covers 8 to 22. A line
    // drawn leftwards or upwards gives a negative size, which adjusted() would shrink instead of
    // growing, hence normalized().
    const qreal half = pen.style() == Qt::NoPen ? 0 : pen.widthF() / 2;
    return rect.normalized().adjusted(-half, -half, half, half);
}

} // namespace

// A square frame cut by the clip's top or bottom: its fill and the edges
// inside, which is what the clip would show.
bool PainterSurface::drawCutFrame(const QRectF& r, const QPen& pen, const QBrush& brush)
{
    // Each false return here comes before any drawing, so drawRect() can still draw the frame
    // whole under the painter's clip.
    if (clipSet_ || clip_.isEmpty())
        return false;
    const qreal half = pen.style() == Qt::NoPen ? 0 : pen.widthF() / 2;
    const auto above = [&](qreal y) { return y + half <= clip_.top(); };
    const auto below = [&](qreal y) { return y - half >= clip_.bottom(); };
    const auto inside = [&](qreal y) { return y - half >= clip_.top() && y + half <= clip_.bottom(); };
    // A frame on the column's edge keeps its whole pen there.
    if (r.left() < clip_.left() || r.right() > clip_.right())
        return false;
    const bool topCut = above(r.top());
    const bool bottomCut = below(r.bottom());
    // A horizontal edge must be wholly out or wholly in, pen included. With the clip's top at 100
    // and a pen of 4, an edge at 98 is cut, one at 102 is kept, and one at 101 would be sliced
    // along its thickness, so the frame is left to the real clip.
    if (!(topCut || inside(r.top())) || !(bottomCut || inside(r.bottom())))
        return false;
    const qreal top = std::max(r.top(), clip_.top());
    const qreal bottom = std::min(r.bottom(), clip_.bottom());
    if (brush.style() != Qt::NoBrush)
        painter_.fillRect(QRectF(QPointF(r.left(), top), QPointF(r.right(), bottom)), brush);
    if (pen.style() == Qt::NoPen)
        return true;
    // Flat caps stop the side strokes exactly at the clip's edge, where square caps would run half
    // a pen past it.
    QPen flat(pen);
    flat.setCapStyle(Qt::FlatCap);
    flat.setJoinStyle(Qt::MiterJoin);
    painter_.setPen(flat);
    painter_.setBrush(Qt::NoBrush);
    QPainterPath path;
    if (!topCut) {
        path.moveTo(r.left(), bottom);
        path.lineTo(r.left(), r.top());
        path.lineTo(r.right(), r.top());
        path.lineTo(r.right(), bottom);
    } else if (!bottomCut) {
        path.moveTo(r.left(), top);
        path.lineTo(r.left(), r.bottom());
        path.lineTo(r.right(), r.bottom());
        path.lineTo(r.right(), top);
    } else {
        path.moveTo(r.left(), top);
        path.lineTo(r.left(), bottom);
        path.moveTo(r.right(), top);
        path.lineTo(r.right(), bottom);
    }
    painter_.drawPath(path);
    return true;
}

void PainterSurface::drawRect(const QRectF& rect, qreal radius, const QPen& pen, const QBrush& brush)
{
    // Rounded frames go to the painter's clip, since drawCutFrame() builds straight edges only.
    if (!clip_.isEmpty() && !clipSet_ && !clip_.contains(withPen(rect, pen)) && radius <= 0
        && drawCutFrame(rect, pen, brush))
        return;
    keepInside(withPen(rect, pen));
    painter_.setPen(pen);
    painter_.setBrush(brush);
    if (radius > 0)
        painter_.drawRoundedRect(rect, radius, radius);
    else
        painter_.drawRect(rect);
}

void PainterSurface::drawLine(const QLineF& line, const QPen& pen)
{
    keepInside(withPen(QRectF(line.p1(), line.p2()), pen));
    painter_.setPen(pen);
    painter_.drawLine(line);
}

void PainterSurface::drawImage(const QRectF& target, const QImage& image)
{
    keepInside(target);
    painter_.drawImage(target, image);
}

void PainterSurface::setFont(const QFont& font)
{
    if (face_ && face_->font() == font)
        return;
    // Metrics are built for the painter's device, once per font key, and kept as long as this
    // surface.
    std::shared_ptr<FaceMetrics>& face = faces_[font.key()];
    if (!face)
        face = std::make_shared<FaceMetrics>(font, painter_.device());
    face_ = face;
    painter_.setFont(font);
}

// Descenders seldom fill the font's whole descent: a line a little higher
// than its box is not clipped.
bool PainterSurface::tallerThan(const QRectF& box) const { return face_->metrics().height() > box.height() * 1.1; }

qreal PainterSurface::textWidth(const QString& text) const { return face_ ? face_->width(text) : 0; }

qreal PainterSurface::lineHeight() const { return face_ ? face_->metrics().height() : 0; }

// Glyphs are placed one by one and a text wider than its box keeps the
// characters that fit: shaping every text, and clipping, cost much more on
// a printer page.
void PainterSurface::drawText(const QRectF& box, Qt::Alignment alignment, const QString& text, const QColor& colour,
                              bool clip)
{
    if (text.isEmpty() || !face_)
        return;
    // Frames and lines drawn between two texts change the painter's pen, so textColour_ alone
    // cannot tell that the colour is still set.
    if (textColour_ != colour || painter_.pen().color() != colour || painter_.pen().style() != Qt::SolidLine) {
        painter_.setPen(colour);
        textColour_ = colour;
    }
    QList<quint32> indexes;
    QList<qreal> ends;
    const bool tooHigh = clip && tallerThan(box);
    // glyphs() is tested last, so past this point `indexes` and `ends` are filled and hold one
    // entry per character.
    if (tooHigh || alignment == Qt::AlignHCenter || !face_->glyphs(text, indexes, ends)) {
        drawShaped(box, alignment, text, clip);
        return;
    }
    qsizetype first = 0;
    qsizetype last = indexes.size();        // past the end
    // Left-aligned text loses characters at its end, right-aligned text at its start. With ends of
    // 5, 11 and 15 in a box of 12, the left case keeps two glyphs (11 fits); the right case has
    // `from` = 3 and drops the first glyph, keeping 15 - 5 = 10.
    if (clip && ends.last() > box.width()) {
        if (alignment == Qt::AlignRight) {
            const qreal from = ends.last() - box.width();
            while (first < last && (first == 0 ? 0 : ends[first - 1]) < from)
                ++first;
        } else {
            while (last > 0 && ends[last - 1] > box.width())
                --last;
        }
    }
    // Nothing is left when the one glyph that should stay is itself wider than the box.
    if (first >= last)
        return;
    keepInside(QRectF(box.left(), box.top(), box.width(), face_->metrics().height()));
    const qreal start = first == 0 ? 0 : ends[first - 1];
    const qreal width = ends[last - 1] - start;
    // Positions count from the first glyph kept: in the right-aligned example the second glyph
    // moves from 5 to 0.
    QList<QPointF> positions(last - first);
    for (qsizetype i = first; i < last; ++i)
        positions[i - first] = QPointF((i == 0 ? 0 : ends[i - 1]) - start, 0);
    QGlyphRun run;
    run.setRawFont(face_->raw());
    run.setGlyphIndexes(indexes.mid(first, last - first));
    run.setPositions(positions);
    run.setUnderline(face_->font().underline());
    const qreal x = alignment == Qt::AlignRight ? box.right() - width : box.left();
    // The run is placed by its baseline, so the ascent brings the top of the line to the top of
    // the box.
    painter_.drawGlyphRun(QPointF(x, box.top() + face_->metrics().ascent()), run);
}

void PainterSurface::drawShaped(const QRectF& box, Qt::Alignment alignment, const QString& text, bool clip)
{
    const qreal width = face_->metrics().horizontalAdvance(text);
    qreal x = box.left();
    if (alignment == Qt::AlignRight)
        x = box.right() - width;
    else if (alignment == Qt::AlignHCenter)
        x = box.left() + (box.width() - width) / 2;
    const bool overflows = clip && (width > box.width() || tallerThan(box));
    // This comes before save(), so a clip set here outlives restore() and clipSet_ still matches
    // the painter.
    keepInside(QRectF(x, box.top(), width, face_->metrics().height()));
    if (overflows) {
        painter_.save();
        // Intersecting keeps the recorded area's clip in force along with the box.
        painter_.setClipRect(box, Qt::IntersectClip);
    }
    painter_.drawText(QPointF(x, box.top() + face_->metrics().ascent()), text);
    if (overflows)
        painter_.restore();
}

} // namespace printing
