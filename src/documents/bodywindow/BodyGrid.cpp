/*
 * Draws the document's rows into an off-screen image and copies that image to the widget on paint
 * events. A change from the screen model either redraws everything or shifts the existing pixels
 * and repaints only the listed rows. Painting a row reads the line from the document and the row,
 * cursor and column layout from the screen model, so both must be set first. Rows count from 1 and
 * displayed positions from 0. Mouse, wheel and resize events are passed on to callbacks.
 */
#include "documents/bodywindow/BodyGrid.h"

#include "core/settings/DocumentSettings.h"
#include "documents/editor/BodyDocument.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QWheelEvent>

#include <cstring>

using namespace body;

namespace {

// The platform's system colour indexes onto the palette.
QColor systemColour(const QPalette& pal, int index)
{
    switch (index) {
    case 5: return pal.color(QPalette::Base);
    case 8: return pal.color(QPalette::Text);
    case 13: return pal.color(QPalette::Highlight);
    case 14: return pal.color(QPalette::HighlightedText);
    case 15: return pal.color(QPalette::Button);
    case 16: return pal.color(QPalette::Mid);
    case 17: return pal.color(QPalette::PlaceholderText);
    case 18: return pal.color(QPalette::ButtonText);
    default: return pal.color(QPalette::WindowText);
    }
}

} // namespace

BodyGrid::BodyGrid(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PicLig"));
    // Qt then skips erasing the background, which is sound because paintEvent covers the exposed
    // area from an image as large as the widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Plain, italic and underlined, in the order a cell's style indexes them.
    fonts_[0] = font();
    fonts_[1] = font();
    fonts_[1].setItalic(true);
    fonts_[2] = font();
    fonts_[2].setUnderline(true);
}

void BodyGrid::setSources(BodyDocument* document, GridScreen* screen)
{
    // Both pointers are borrowed and must stay valid while the grid uses them.
    document_ = document;
    screen_ = screen;
}

void BodyGrid::setPageStarts(std::set<qint32> starts, bool confirmed)
{
    // Nothing is redrawn here; the page rules change when the rows are next painted.
    pageStarts_ = std::move(starts);
    paginationConfirmed_ = confirmed;
}

// A partly visible last row is not counted: a height of 100 with rows of 18 gives 5, unless
// kMinRows is larger.
int BodyGrid::rowsThatFit() const { return std::max(kMinRows, height() / rowHeight_); }

QColor BodyGrid::colour(qint64 value) const
{
    if (isSystemColour(value))
        return systemColour(palette(), int(value & 0xFF));
    // Red is in the low byte and blue in the third, so 0xFF8040 gives red 64, green 128 and blue
    // 255.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// A position past the last column gives the right edge of the columns.
int BodyGrid::columnLeft(int position) const
{
    int x = kRowHeaderWidth;
    const auto& cols = screen_->displayed();
    for (int p = 0; p < position && p < int(cols.size()); ++p)
        x += cols[size_t(p)].width;
    return x;
}

QRect BodyGrid::cellRect(int row, int position) const
{
    const auto& cols = screen_->displayed();
    // An unknown position gets a rectangle of zero width instead of reading outside the columns.
    const int w = position >= 0 && position < int(cols.size()) ? cols[size_t(position)].width : 0;
    return {columnLeft(position), (row - 1) * rowHeight_, w, rowHeight_};
}

// With rows of 18, y from 0 to 17 is row 1 and 18 is row 2; the result is not limited to the rows
// that exist.
int BodyGrid::rowAt(int y) const { return y / rowHeight_ + 1; }

int BodyGrid::positionAt(int x) const
{
    if (x < kRowHeaderWidth)
        return -1;
    int left = kRowHeaderWidth;
    const auto& cols = screen_->displayed();
    for (int p = 0; p < int(cols.size()); ++p) {
        // With widths 50 and 80, x from 14 to 63 is position 0, 64 to 143 is position 1, and 144
        // onwards gives -2.
        left += cols[size_t(p)].width;
        if (x < left)
            return p;
    }
    return -2;
}

void BodyGrid::ensureImage()
{
    const qreal ratio = devicePixelRatioF();
    // The image is sized in device pixels: a 100 by 50 widget at ratio 2 needs 200 by 100. Setting
    // the ratio on the image lets painters keep using widget coordinates.
    const QSize want = size() * ratio;
    if (image_.size() != want) {
        // A new image loses the rows already drawn, so they must be painted again afterwards.
        image_ = QImage(want, QImage::Format_ARGB32_Premultiplied);
        image_.setDevicePixelRatio(ratio);
        image_.fill(palette().color(QPalette::Base));
    }
}

void BodyGrid::DefileZone(int rows)
{
    ensureImage();
    if (rows == 0)
        return;
    // The shift works on raw image lines, hence device pixels: 2 rows of 18 at ratio 2 move 72
    // lines.
    const int pixels = int(std::abs(rows) * rowHeight_ * image_.devicePixelRatio());
    const int height = image_.height();
    const qsizetype line = image_.bytesPerLine();
    if (pixels >= height)
        return;
    uchar* bits = image_.bits();
    const std::size_t moved = std::size_t(line) * std::size_t(height - pixels);
    // Source and destination overlap, which memmove allows and memcpy does not.
    if (rows > 0)
        std::memmove(bits, bits + line * pixels, moved);
    else
        std::memmove(bits + line * pixels, bits, moved);
}

void BodyGrid::CopieImage(int firstRow, int lastRow)
{
    update(QRect(0, (firstRow - 1) * rowHeight_, width(), (lastRow - firstRow + 1) * rowHeight_));
}

// Changes the image only; the caller must still request an update to show it.
void BodyGrid::paintRows(int firstRow, int lastRow)
{
    ensureImage();
    if (!screen_ || !document_)
        return;
    // Opened after ensureImage, which may replace the image and must not do so under an active
    // painter.
    QPainter p(&image_);
    for (int r = firstRow; r <= lastRow; ++r)
        paintRow(p, r);
}

void BodyGrid::repaintAll()
{
    ensureImage();
    image_.fill(palette().color(QPalette::Base));
    if (!screen_)
        return;
    paintRows(1, screen_->rows());
    update();
}

void BodyGrid::apply(const ScreenChange& change)
{
    // A change without a screen model also comes here, where the image is simply blanked.
    if (change.full || !screen_) {
        repaintAll();
        return;
    }
    if (change.scroll != 0) {
        DefileZone(change.scroll);
        // This only schedules a paint event, so the rows painted below are already in the image
        // when it is shown, and need no copy of their own.
        update();
    }
    for (int r : change.rows) {
        paintRows(r, r);
        if (change.scroll == 0)
            CopieImage(r, r);
    }
}

void BodyGrid::paintRow(QPainter& p, int row)
{
    ++rowsPainted_;
    const QRect band(0, (row - 1) * rowHeight_, width(), rowHeight_);
    p.fillRect(band, palette().color(QPalette::Base));
    const QRect header(0, band.top(), kRowHeaderWidth, rowHeight_);
    p.fillRect(header, palette().color(QPalette::Button));
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(header.topRight(), header.bottomRight());
    const int n = screen_->lineAt(row);
    // A row with no line keeps just its background and header.
    if (n == 0)
        return;
    const LigneDocument& ligne = document_->store().line(n);
    const bool current = row == screen_->currentRow();
    if (current) {
        // The current line's mark in the row header.
        p.setPen(Qt::NoPen);
        p.setBrush(palette().color(QPalette::ButtonText));
        const int mid = header.center().y();
        const QPoint arrow[3] = {{3, mid - 4}, {3, mid + 4}, {8, mid}};
        p.drawPolygon(arrow, 3);
        p.setBrush(Qt::NoBrush);
    }
    // Context and values are worked out once per row and shared by its cells.
    const PaintContext ctx = paintContext();
    const CellValues values = ValeursCellules(ligne, ctx.cells);
    const auto& cols = screen_->displayed();
    const auto& descriptions = document_->columns();
    // Page starts are matched by NumBuf rather than line number, so a mark follows its line when
    // others are inserted above.
    const bool pageStart = pageStarts_.count(ligne.NumBuf) > 0;
    for (int pos = 0; pos < int(cols.size()); ++pos) {
        const int numero = cols[size_t(pos)].numero;
        // Column numbers start at 1 and index the descriptions less one; a number outside them
        // leaves the cell blank.
        if (numero < 1 || numero > int(descriptions.size()))
            continue;
        const QRect r = cellRect(row, pos);
        const CellPaint c = paintCell(ligne, values, descriptions[size_t(numero - 1)], ctx, pos == 0, r.width(),
                                      pageStart, paginationConfirmed_);
        paintCellAt(p, r, c);
    }
    if (current && (readOnly_ || inactive_)) {
        // No edit control on a read-only document or an inactive window:
        // only the cursor frame.
        p.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
        p.drawRect(cellRect(row, screen_->currentPosition()).adjusted(0, 0, -1, -1));
    }
}

PaintContext BodyGrid::paintContext() const
{
    PaintContext ctx;
    ctx.settings = &document_->settings();
    ctx.cells = document_->cellContext();
    // The decimals come from the application-wide document settings, not from this document's own.
    ctx.quantityDecimals = documentSettings().DecQte;
    ctx.displayMode = document_->store().displayMode();
    return ctx;
}

int BodyGrid::textWidth(const QString& text) const
{
    int widest = 0;
    // Taking the widest font makes the result large enough whichever style the cell ends up with.
    for (const QFont& f : fonts_)
        widest = std::max(widest, QFontMetrics(f).horizontalAdvance(text));
    return widest;
}

void BodyGrid::paintCellAt(QPainter& p, const QRect& r, const CellPaint& c)
{
    const BodySettings& s = document_->settings();
    // The order matters: the fill goes first so that it does not cover the rules, and the page
    // rule follows the subtotal rule because both use the top edge.
    if (c.fill == CellFill::Section)
        p.fillRect(r.adjusted(c.fillIndent, 0, 0, 0), colour(s.couleurTranches));
    else if (c.fill == CellFill::Selection)
        p.fillRect(r, colour(s.couleurSelection));
    p.setPen(palette().color(QPalette::Midlight));
    p.drawLine(r.topRight(), r.bottomRight());
    if (c.subtotalRule) {
        p.setPen(colour(s.couleurSousTotaux));
        p.drawLine(r.topLeft(), r.topRight());
    }
    if (c.pageRule != PageRule::None) {
        p.setPen(QPen(colour(c.ruleColour), 1, c.pageRule == PageRule::Solid ? Qt::SolidLine : Qt::DotLine));
        p.drawLine(r.topLeft(), r.topRight());
    }
    const QColor ink = colour(c.textColour);
    if (c.connector != Connector::None)
        paintConnector(p, r, c.connector, ink);
    // A cell without text can still need its line break symbol.
    if (c.text.isEmpty() && !c.lineBreakSymbol)
        return;
    p.setFont(fonts_[size_t(c.style)]);
    p.setPen(ink);
    const QRect text = r.adjusted(2 + c.leftInset, 0, -2 - c.rightInset, 0);
    const int align = (c.alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine;
    // The clip keeps long text out of neighbouring cells; without the restore it would also cut
    // off the cells painted next.
    p.save();
    p.setClipRect(r);
    p.drawText(text, align, c.text);
    if (c.lineBreakSymbol) {
        // The symbol follows the measured text width, which assumes left-aligned text.
        const int x = text.left() + p.fontMetrics().horizontalAdvance(c.text) + 2;
        p.drawText(QRect(x, r.top(), r.right() - x, r.height()), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("\u00B6"));
    }
    p.restore();
}

void BodyGrid::paintConnector(QPainter& p, const QRect& r, Connector connector, const QColor& colour)
{
    p.setPen(colour);
    const int x = r.left() + 5;
    const int mid = r.center().y();
    switch (connector) {
    case Connector::Tree:
        // Runs from the middle to the bottom edge, where a continued connector in the row below
        // picks it up at the same x.
        p.drawLine(x, mid, x, r.bottom());
        p.drawLine(x, mid, x + 5, mid);
        break;
    case Connector::TreeContinued:
    case Connector::VerticalRule:
        // The plain vertical rule stands 10 pixels further right than the tree line.
        p.drawLine(x + (connector == Connector::VerticalRule ? 10 : 0), r.top(), x + (connector == Connector::VerticalRule ? 10 : 0), r.bottom());
        break;
    case Connector::None:
        break;
    }
}

void BodyGrid::paintEvent(QPaintEvent* e)
{
    ensureImage();
    QPainter p(this);
    // The source rectangle is scaled to device pixels, while the target stays in widget
    // coordinates.
    p.drawImage(e->rect(), image_, QRectF(e->rect().topLeft() * image_.devicePixelRatio(),
                                           e->rect().size() * image_.devicePixelRatio()));
}

void BodyGrid::resizeEvent(QResizeEvent*)
{
    // A new size blanks the image, so the rows rely on the callback to have them repainted.
    ensureImage();
    if (onResize)
        onResize();
}

void BodyGrid::mousePressEvent(QMouseEvent* e)
{
    if (onMousePress)
        onMousePress(e);
}

void BodyGrid::wheelEvent(QWheelEvent* e)
{
    if (onWheel)
        onWheel(e);
}
