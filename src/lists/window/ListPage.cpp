/*
 * Draws the current page of a list engine and turns mouse, wheel and key input into signals.
 * Columns, lines, marks, colours and sort state are read from the engine at each paint, and
 * columnSpans() serves both drawing and hit testing so that the two agree on scale and scroll. A
 * header press starts either a border drag, which writes the new width straight into the engine,
 * or a cell press, which ends as a click or, after enough movement, as a column drop. Acting on
 * clicks, drops and wheel turns is left to the receivers of the signals.
 */
#include "lists/window/ListPage.h"

#include "lists/engine/ListEngine.h"
#include "printing/Edition.h"
#include "company/format/ValueFormat.h"

#include <QCursor>
#include <QKeyEvent>
#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QResizeEvent>

namespace lists {

namespace {
const QColor kMarked(0xFF, 0xFF, 0xC0);   // light yellow
const QColor kGrid(0xC0, 0xC0, 0xC0);
const QColor kFixedEdge(0x80, 0x00, 0x00); // dark red after the last fixed column
} // namespace

ListPage::ListPage(ListEngine& engine, QWidget* parent) : QWidget(parent), engine_(engine)
{
    setObjectName(QStringLiteral("pic"));
    // Moves must arrive with no button held, for the resize cursor and for a column move begun by
    // beginMove().
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer erases the background, so paintEvent() has to fill the whole surface itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int ListPage::lineHeight() const
{
    // The bounds keep the height above zero, since lineAt() and linesFitting() divide by it.
    // Several lines per record add one pixel: three lines of 15 pixels make 46.
    const int lines = qBound(1, engine_.view().linesPerRecord, 20);
    return fontMetrics().height() * lines + (lines > 1 ? 1 : 0);
}

int ListPage::headerHeight() const
{
    return fontMetrics().height() + 4;
}

int ListPage::linesFitting() const
{
    // One line's height is held back, and a second one for the totals. With a height of 319, a
    // header of 19 and lines of 15 pixels, 300 / 15 - 1 gives 19 lines, or 18 with totals.
    int n = (height() - headerHeight()) / lineHeight() - 1;
    if (showTotals)
        --n;
    return qMax(1, n);
}

int ListPage::lineAt(int y) const
{
    if (y < headerHeight())
        return -1;
    // Not limited to the lines that hold a record, so receivers of the line signals must check the
    // number.
    return (y - headerHeight()) / lineHeight();
}

int ListPage::lastFixed() const
{
    // An index, not a count: columns 0 to this one stay in place, and a negative value fixes none.
    return engine_.view().colFixe;
}

QList<QPair<int, int>> ListPage::columnSpans() const
{
    const double scale = engine_.scale > 0 ? engine_.scale : 1.0;
    const int fixed = lastFixed();
    QList<QPair<int, int>> spans;
    int x = 0;
    for (int c = 0; c < engine_.columns().size(); ++c) {
        const int w = int(engine_.columns()[c].width * scale);
        spans << qMakePair(c <= fixed ? x : x - scrollX, w);
        // A visible column is followed by one pixel for its grid line, and a hidden one takes no
        // room. Unscrolled widths of 50, 0 and 30 at scale 1 start at 0, 51 and 51.
        x += w + (w > 0 ? 1 : 0);
    }
    return spans;
}

int ListPage::contentWidth() const
{
    const double scale = engine_.scale > 0 ? engine_.scale : 1.0;
    int x = 0;
    for (const ListColumn& c : engine_.columns()) {
        // Must round and add the grid pixel as columnSpans() does, or the total would drift from
        // what is drawn.
        const int w = int(c.width * scale);
        x += w + (w > 0 ? 1 : 0);
    }
    return x;
}

int ListPage::fixedRight() const
{
    const auto spans = columnSpans();
    // Guards against a last fixed index beyond the existing columns; with no columns at all it
    // becomes -1 and the result is 0.
    const int fixed = qMin(lastFixed(), int(spans.size()) - 1);
    return fixed >= 0 ? spans[fixed].first + spans[fixed].second + 1 : 0;
}

bool ListPage::reachable(int column, int x) const
{
    return column <= lastFixed() || x >= fixedRight();
}

int ListPage::columnAt(int x) const
{
    const auto spans = columnSpans();
    // The right edge is included, so a click on the grid line belongs to the column on its left;
    // the next one starts a pixel further.
    for (int c = 0; c < spans.size(); ++c)
        if (spans[c].second > 0 && x >= spans[c].first && x <= spans[c].first + spans[c].second && reachable(c, x))
            return c;
    return -1;
}

int ListPage::borderAt(int x) const
{
    const auto spans = columnSpans();
    // Searched from the right so that a very narrow column can still be widened: with borders at
    // 100 and 102, a pointer at 101 takes the one at 102. The border itself, not the pointer, must
    // be clear of the fixed columns.
    for (int c = int(spans.size()) - 1; c >= 0; --c) {
        const int right = spans[c].first + spans[c].second;
        if (spans[c].second > 0 && qAbs(x - right) <= 3 && reachable(c, right))
            return c;
    }
    return -1;
}

QRect ListPage::sortMarkRect(int column) const
{
    const auto spans = columnSpans();
    // A column under 16 pixels wide gets no mark, and paintEvent() then leaves the title its full
    // room.
    if (column < 0 || column >= spans.size() || spans[column].second < 16)
        return {};
    const int side = qMin(kSortMarkSide, headerHeight() - 6);
    return QRect(spans[column].first + spans[column].second - side - 4, (headerHeight() - side) / 2, side, side);
}

void ListPage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const int header = headerHeight();
    const int lh = lineHeight();
    const auto& columns = engine_.columns();
    p.fillRect(0, 0, width(), header, QColor(0xC0, 0xC0, 0xC0));
    const QList<QPair<int, int>> spans = columnSpans();
    const int sorted = engine_.sortedColumn();
    const int fixed = lastFixed();
    const int fixedEdge = fixedRight();
    // The scrolled columns never draw over the fixed ones.
    const QRect scrolledArea(fixedEdge, 0, qMax(0, width() - fixedEdge), height());
    // To be called before drawing in each column, because the clip set for the previous one stays
    // in force.
    const auto clipFor = [&](int c) {
        if (c <= fixed)
            p.setClipping(false);
        else
            p.setClipRect(scrolledArea);
    };
    for (int c = 0; c < columns.size(); ++c) {
        const int x = spans[c].first;
        const int w = spans[c].second;
        if (w <= 0)
            continue;
        clipFor(c);
        const bool inverted = c == invertedColumn || (dragging_ && c == pressed_);
        if (inverted)
            p.fillRect(x, 0, w, header, Qt::black);
        const QRect mark = c == sorted ? sortMarkRect(c) : QRect();
        p.setPen(inverted || c == searchColumn ? Qt::white : Qt::black);
        p.drawText(QRect(x + 4, 0, w - 8 - (mark.isNull() ? 0 : mark.width() + 2), header),
                   Qt::AlignVCenter | (columns[c].rightAligned ? Qt::AlignRight : Qt::AlignLeft), columns[c].title);
        if (!mark.isNull()) {
            // Points up for an ascending sort, down for a descending one.
            const QPolygon up({mark.bottomLeft(), mark.bottomRight(), QPoint(mark.center().x(), mark.top())});
            const QPolygon down({mark.topLeft(), mark.topRight(), QPoint(mark.center().x(), mark.bottom())});
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x40, 0x40, 0x40));
            p.drawPolygon(engine_.sortAscending() ? up : down);
            p.setBrush(Qt::NoBrush);
        }
        p.setPen(c == fixed ? kFixedEdge : kGrid);
        p.drawLine(x + w, 0, x + w, height());
    }
    p.setClipping(false);
    if (dragging_) {
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(dragX_, 0, dragX_, header);
    }
    const auto& page = engine_.page();
    for (int line = 0; line < page.size(); ++line) {
        const PageLine& l = page[line];
        // A line without a bookmark holds no record and stays blank.
        if (l.bookmark.isEmpty())
            continue;
        const int y = header + line * lh;
        // Painted after the grid lines, so it covers them on a marked line, and before the text.
        if (engine_.isMarked(l.bookmark))
            p.fillRect(0, y, width(), lh, kMarked);
        const int colour = lineColour(engine_.colourRules(), l.values);
        // Red is in the lowest byte and blue in the third: 0x0000FF is pure red.
        p.setPen(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
        for (int c = 0; c < columns.size() && c < l.values.size(); ++c) {
            if (spans[c].second <= 0)
                continue;
            clipFor(c);
            QString text = FormateValeurEdition(l.values[c], columns[c].format);
            // The CR LF pair goes first; replacing single CRs before it would leave the LF in the
            // text.
            text.replace(QStringLiteral("\r\n"), QStringLiteral("  ")).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\t'), QLatin1Char(' '));
            p.drawText(QRect(spans[c].first + 4, y, spans[c].second - 8, lh),
                       Qt::AlignVCenter | (columns[c].rightAligned ? Qt::AlignRight : Qt::AlignLeft), text);
        }
        p.setClipping(false);
        if (line == engine_.currentLine()) {
            p.setPen(Qt::black);
            p.drawRect(0, y, width() - 1, lh - 1);
        }
    }
    if (showTotals) {
        const int y = height() - lh - 2;
        p.setPen(Qt::blue);
        p.drawLine(0, y, width(), y);
        p.setPen(Qt::black);
        for (int c = 0; c < columns.size(); ++c)
            if (columns[c].summable && columns[c].totalled && spans[c].second > 0) {
                clipFor(c);
                p.drawText(QRect(spans[c].first + 4, y + 1, spans[c].second - 8, lh), Qt::AlignVCenter | Qt::AlignRight,
                           FormateValeurEdition(columns[c].total, columns[c].format));
            }
        p.setClipping(false);
    }
}

void ListPage::mousePressEvent(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    setFocus();
    if (e->button() == Qt::RightButton) {
        emit menuRequested(columnAt(at.x()), at.y() < headerHeight(), e->globalPosition().toPoint());
        return;
    }
    // During a move begun by beginMove() the press changes nothing; the release that follows drops
    // the column.
    if (e->button() != Qt::LeftButton || dragging_)
        return;
    if (at.y() < headerHeight()) {
        // resizing_ was set by the last pointer move over the header.
        if (resizing_ >= 0) {
            borderPressed_ = true;
            return;
        }
        pressed_ = columnAt(at.x());
        pressPos_ = at;
        dragging_ = false;
        return;
    }
    const int line = lineAt(at.y());
    if (line >= 0)
        emit lineClicked(line, e->modifiers());
}

void ListPage::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    if (borderPressed_) {
        // The border stays between the column's left edge and the list's
        // right end plus 20 pixels.
        auto& c = engine_.columns()[resizing_];
        const int left = columnSpans()[resizing_].first;
        const int x = qBound(left, at.x(), width() + 20);
        const double scale = engine_.scale > 0 ? engine_.scale : 1.0;
        // Widths are stored unscaled and rounded: 80 pixels at scale 1.5 give 53.33, kept as 53.
        // Dragging to the left edge stores 0, which hides the column along with its border.
        c.width = int((x - left) / scale + 0.5);
        update();
        return;
    }
    if (pressed_ >= 0) {
        // Up to 10 pixels of movement either way still counts as a click on the header.
        if (!dragging_ && columnsMovable
            && (qAbs(at.x() - pressPos_.x()) > 10 || qAbs(at.y() - pressPos_.y()) > 10))
            dragging_ = true;
        if (dragging_) {
            dragX_ = at.x();
            update();
        }
        return;
    }
    const int border = at.y() < headerHeight() ? borderAt(at.x()) : -1;
    resizing_ = border;
    setCursor(border >= 0 ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void ListPage::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    if (borderPressed_) {
        borderPressed_ = false;
        // The column is copied and the state reset before the signal, so a slot finds no resize in
        // progress.
        const int column = resizing_;
        resizing_ = -1;
        unsetCursor();
        emit columnResized(column);
        return;
    }
    // Copied first because endDrag() resets both.
    const int column = pressed_;
    const bool dropped = dragging_;
    endDrag();
    // No header cell was pressed, or the drag was cancelled: nothing to report.
    if (column < 0)
        return;
    if (dropped)
        emit columnDropped(column, int(e->position().x()));
    else
        emit headerClicked(column);
}

void ListPage::beginMove(int column)
{
    pressed_ = column;
    dragging_ = column >= 0;
    // No mouse event comes with this call, so the drop mark starts from the real pointer position.
    dragX_ = mapFromGlobal(QCursor::pos()).x();
    update();
}

void ListPage::endDrag()
{
    pressed_ = -1;
    dragging_ = false;
    update();
}

void ListPage::keyPressEvent(QKeyEvent* e)
{
    // Cancels the move and keeps Esc from going further; a later button release finds no pressed
    // column and emits nothing.
    if (e->key() == Qt::Key_Escape && dragging_) {
        endDrag();
        return;
    }
    QWidget::keyPressEvent(e);
}

void ListPage::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Qt sends this in place of the second press, so a double click on a header cell reports only
    // one headerClicked.
    const int line = lineAt(int(e->position().y()));
    if (line >= 0)
        emit lineDoubleClicked(line);
}

void ListPage::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    emit resized();
}

// A notch moves as many lines as Qt's own lists scroll (three unless the
// desktop says otherwise); a touchpad's finer steps add up to notches.
void ListPage::wheelEvent(QWheelEvent* e)
{
    // Division truncates towards zero and the rest keeps its sign: steps of 50, 50 and 50 give one
    // notch at the third, with 30 carried over.
    wheelRest_ += e->angleDelta().y();
    const int notches = wheelRest_ / QWheelEvent::DefaultDeltasPerStep;
    wheelRest_ -= notches * QWheelEvent::DefaultDeltasPerStep;
    // A positive delta means the wheel turned away from the user, hence the sign change: at three
    // lines a notch, one such notch sends -3.
    if (notches != 0)
        emit wheelTurned(-notches * QApplication::wheelScrollLines());
    e->accept();
}

} // namespace lists
