/*
 * Shows a layout and turns mouse work on it into signals; it never changes the layout itself,
 * which belongs to the caller. A left press picks one kind of drag and fixes its start point and
 * bounds, moves update the pointer within those bounds, and the release reports the result.
 * Painting reads the same drag state to show a preview. Items and drags use layout coordinates,
 * while block edges use the widget's y, which is the same because only x is shifted by the title
 * strip.
 */
#include "printing/designerwindow/DesignerCanvas.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "printing/designer/CanvasKeys.h"
#include "printing/designer/ItemCreation.h"
#include "printing/designer/ItemClipboard.h"
#include "printing/designer/CanvasGeometry.h"
#include "printing/designer/FormulaEdit.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Width of the title strip at the left. With 18, the widget point (118, 40) is the layout point
// (100, 40).
constexpr int kTitleWidth = 18;

// std::clamp needs its lower limit not to exceed the upper one. An empty rectangle breaks that, as
// with left 5 and right 4; the inner max then makes both limits 5.
QPoint clampedTo(const QRect& r, QPoint p)
{
    return {std::clamp(p.x(), r.left(), std::max(r.left(), r.right())),
            std::clamp(p.y(), r.top(), std::max(r.top(), r.bottom()))};
}
} // namespace

DesignerCanvas::DesignerCanvas(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picFeuille"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    // The status texts, the ruler and the axes follow the pointer.
    setMouseTracking(true);
    // Never smaller than the page: the scroll area scrolls it instead.
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
}

void DesignerCanvas::setAxesShown(bool shown)
{
    axesShown_ = shown;
    update();
}

std::optional<QPoint> DesignerCanvas::axes() const
{
    // A negative x means that the pointer hasn't come yet or is over the title strip; both hide
    // the axes.
    if (!axesShown_ || lastPointer_.x() < 0)
        return std::nullopt;
    return lastPointer_;
}

bool DesignerCanvas::edgeDragged() const { return drag_ == Drag::Edge; }

QString DesignerCanvas::titleShown(int block) const
{
    if (!layout_ || block < 0 || block >= layout_->blocks.size())
        return {};
    const printing::LayoutBlock& b = layout_->blocks[block];
    if (drag_ != Drag::Edge || block != draggedBlock_)
        return b.shortTitle.isEmpty() ? b.name : b.shortTitle;
    // A block of height 100 whose edge is dragged from y 140 to 170 shows the size of 130.
    // Dragging above the block's top stops at 1.
    const int height = std::max(1, b.height + dragTo_ - dragStart_);
    return QString::number(printing::designer::sizeMillimetres(height)) + QStringLiteral(" mm");
}

// An edge drag is left out, so cancelMouseOperation() doesn't end it.
bool DesignerCanvas::mouseOperation() const { return drag_ != Drag::None && drag_ != Drag::Edge; }

void DesignerCanvas::cancelMouseOperation()
{
    if (!mouseOperation())
        return;
    // With no drag set, the coming release returns early and sends no signal. A selection already
    // changed by the press stays changed.
    drag_ = Drag::None;
    restrictMove_ = false;
    update();
}

// Only the pointer is kept, so the layout has to outlive its use here. Call this again after a
// change of page or block sizes: updateGeometry() makes the scroll area ask for the new size.
void DesignerCanvas::showLayout(const printing::Layout* layout, bool titlesShown)
{
    layout_ = layout;
    titles_ = titlesShown;
    updateGeometry();
    update();
}

void DesignerCanvas::setTool(int tool)
{
    using namespace printing::designer;
    tool_ = tool;
    switch (tool) {
    case kToolText:
    case kToolFormula:
        setCursor(Qt::IBeamCursor);
        break;
    case kToolLine:
    case kToolFrame:
        setCursor(Qt::CrossCursor);
        break;
    case kToolField:
        setCursor(Qt::DragCopyCursor);
        break;
    default:
        unsetCursor();
    }
}

// Sends no selectionChanged, so a slot of that signal can call it without a loop. Handing back the
// same list keeps the mark of a selection made by frame.
void DesignerCanvas::setSelection(const QList<int>& items)
{
    if (items != selection_)
        byFrame_ = false;
    selection_ = items;
    update();
}

QRect DesignerCanvas::layoutBounds() const
{
    int bottom = 0;
    if (layout_)
        for (const printing::LayoutBlock& b : layout_->blocks)
            bottom = std::max(bottom, b.bottom());
    // Without a page width, the layout takes the widget's width less the title strip. Both sides
    // are at least 1, so the bounds are never empty.
    const int w = layout_ && layout_->pageWidth > 0 ? layout_->pageWidth : width() - kTitleWidth;
    return {0, 0, std::max(1, w), std::max(1, bottom)};
}

QSize DesignerCanvas::sizeHint() const
{
    int bottom = 0;
    if (layout_)
        for (const printing::LayoutBlock& b : layout_->blocks)
            bottom = std::max(bottom, b.bottom());
    // The extra 1 leaves room for the last block's edge, drawn at y = bottom.
    return {std::max(400, layout_ ? layout_->pageWidth + kTitleWidth : 0), std::max(200, bottom + 1)};
}

// A moved box is worked out from its place at the press plus the whole distance, not step by step,
// so clamped or restricted moves don't add up to a drift.
QRect DesignerCanvas::draggedBox() const
{
    if (drag_ == Drag::Move)
        return box_.translated(pointer_ - pressAt_);
    if (drag_ == Drag::Resize)
        return QRect(box_.topLeft(), pointer_);
    return printing::designer::spannedRect(pressAt_, pointer_);
}

void DesignerCanvas::paintEvent(QPaintEvent*)
{
    if (!layout_)
        return;
    QPainter p(this);
    p.save();
    p.translate(kTitleWidth, 0);
    itemPainter_.draw(p, *layout_, layoutBounds().width());
    if (const std::optional<QPoint> cross = axes()) {
        p.setPen(QPen(Qt::darkCyan, 1, Qt::DashLine));
        p.drawLine(cross->x(), 0, cross->x(), height());
        // The painter is still shifted by the title strip here, so the line starts at a negative x
        // to cross the strip as well.
        p.drawLine(-kTitleWidth, cross->y(), width(), cross->y());
    }
    p.restore();
    // The block edges and titles go over the items.
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPixelSize(12);
    p.setFont(titleFont);
    for (int n = 0; n < layout_->blocks.size(); ++n) {
        const printing::LayoutBlock& b = layout_->blocks[n];
        p.setPen(Qt::gray);
        p.drawLine(0, b.bottom(), width(), b.bottom());
        if (titles_) {
            // The titles stand turned by 90 degrees along the band.
            p.save();
            p.translate(kTitleWidth - 4, b.bottom() - 2);
            p.rotate(-90);
            p.setPen(Qt::darkBlue);
            p.drawText(0, 0, titleShown(n));
            p.restore();
        }
    }
    if (drag_ == Drag::Edge) {
        p.setPen(QPen(Qt::red, 1, Qt::DashLine));
        p.drawLine(0, dragTo_, width(), dragTo_);
    }
    // The selection holds indexes, which may no longer exist once the layout has changed; those
    // are skipped.
    for (const int i : std::as_const(selection_)) {
        if (i >= 0 && i < layout_->items.size())
            designer_canvas::drawSelectionMark(p, layout_->items[i], fromLayout(QPoint(0, 0)));
    }
    if (drag_ == Drag::Frame || drag_ == Drag::Move || drag_ == Drag::Resize
        || (drag_ == Drag::Create && tool_ == printing::designer::kToolFrame)) {
        p.setPen(QPen(Qt::darkGray, 1, Qt::DotLine));
        p.drawRect(draggedBox().translated(kTitleWidth, 0));
    } else if (drag_ == Drag::Create && tool_ == printing::designer::kToolLine) {
        p.setPen(QPen(Qt::darkGray, 1, Qt::DotLine));
        p.drawLine(fromLayout(pressAt_), fromLayout(pointer_));
    }
}

QPoint DesignerCanvas::toLayout(QPoint at) const { return at - QPoint(kTitleWidth, 0); }

QPoint DesignerCanvas::fromLayout(QPoint at) const { return at + QPoint(kTitleWidth, 0); }

QPoint DesignerCanvas::bounded(QPoint widgetPoint) const
{
    const QPoint at = clampedTo(bounds_, toLayout(widgetPoint));
    // The bounds hold the press point, so a restricted move stays inside.
    if (!restrictMove_)
        return at;
    return pressAt_ + printing::designer::constrainedMove(at - pressAt_, partialMove);
}

void DesignerCanvas::showCoordinates()
{
    const QRect box = draggedBox().normalized();
    emit coordinatesShown(printing::designer::positionText(box.topLeft()), printing::designer::sizeText(box.size()));
}

// Picks the drag in a fixed order: title strip, creation tool, corner grip, item, then empty page.
// Later events depend on drag_, pressAt_ and bounds_ as set here. A left press during a drag
// starts nothing new.
void DesignerCanvas::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::RightButton)
        rightPressed_ = at;
    if (event->button() != Qt::LeftButton || !layout_ || drag_ != Drag::None)
        return QWidget::mousePressEvent(event);
    if (at.x() < kTitleWidth) {
        if (!locked) {
            draggedBlock_ = printing::designer::blockEdgeAt(*layout_, at.y());
            if (draggedBlock_ >= 0) {
                drag_ = Drag::Edge;
                dragStart_ = dragTo_ = at.y();
            }
        }
        return QWidget::mousePressEvent(event);
    }
    const QRect canvas = layoutBounds();
    pressAt_ = pointer_ = toLayout(at);
    extend_ = event->modifiers().testFlag(Qt::ShiftModifier);
    if (tool_ != printing::designer::kToolSelection) {
        drag_ = Drag::Create;
        // bounded() clamps to bounds_, so the bounds must be set before the press point is taken
        // again. A shape begun outside them then starts at their edge.
        bounds_ = printing::designer::selectionFrameBounds(canvas);
        pressAt_ = pointer_ = bounded(at);
        return QWidget::mousePressEvent(event);
    }
    // The corner of a single selected item sizes it.
    if (!locked && !extend_ && selection_.size() == 1) {
        const QRect r = layout_->items.value(selection_.first()).rect;
        // With a corner at (200, 80), a press at (203, 77) takes the grip and one at (204, 80)
        // doesn't. This comes before the hit test, so the grip also answers just outside the item
        // or beneath another one.
        if (std::abs(r.right() - pressAt_.x()) <= kCornerGrip && std::abs(r.bottom() - pressAt_.y()) <= kCornerGrip) {
            drag_ = Drag::Resize;
            box_ = r;
            // The pointer stays at least one unit right of and below the top left corner, so the
            // item can't be turned over; its smallest size is 2 by 2.
            bounds_ = QRect(r.topLeft() + QPoint(1, 1), canvas.bottomRight());
            // The press counts as lying on the corner, so the first coordinates shown are the
            // item's present size.
            pressAt_ = pointer_ = r.bottomRight();
            showCoordinates();
            return QWidget::mousePressEvent(event);
        }
    }
    const int hit = printing::designer::hitItem(*layout_, pressAt_);
    if (hit < 0) {
        drag_ = Drag::Frame;
        bounds_ = printing::designer::selectionFrameBounds(canvas);
        return QWidget::mousePressEvent(event);
    }
    // Shift+click adds the item or takes it out, and starts no move.
    if (extend_) {
        if (selection_.contains(hit))
            selection_.removeAll(hit);
        else
            selection_ << hit;
        emit selectionChanged(selection_);
        update();
        return QWidget::mousePressEvent(event);
    }
    // Pressing an item that is already selected keeps the whole selection, so several items can be
    // moved together.
    if (!selection_.contains(hit)) {
        selection_ = {hit};
        byFrame_ = false;
        emit selectionChanged(selection_);
        update();
    }
    if (!locked) {
        drag_ = Drag::Move;
        restrictMove_ = true;
        box_ = printing::designer::boundingBox(*layout_, selection_);
        bounds_ = printing::designer::CalcRectMax(canvas, pressAt_, box_);
        showCoordinates();
    }
    QWidget::mousePressEvent(event);
}

void DesignerCanvas::mouseMoveEvent(QMouseEvent* event)
{
    lastPointer_ = toLayout(event->position().toPoint());
    if (axesShown_)
        update();
    emit pointerMoved(lastPointer_);
    if (drag_ == Drag::Edge) {
        dragTo_ = event->position().toPoint().y();
        update();
    } else if (drag_ != Drag::None) {
        pointer_ = bounded(event->position().toPoint());
        // Frame selection and the click tools place no sized box, so they show no coordinates.
        if (drag_ != Drag::Frame && (drag_ != Drag::Create || tool_ == printing::designer::kToolFrame
                                     || tool_ == printing::designer::kToolLine))
            showCoordinates();
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void DesignerCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // The negative start value rules out a release whose press didn't happen here. Moving as far
    // as the drag distance no longer counts as a click.
    if (event->button() == Qt::RightButton && rightPressed_.x() >= 0
        && (at - rightPressed_).manhattanLength() < QApplication::startDragDistance()) {
        if (at.x() >= kTitleWidth)
            emit rightClicked(toLayout(at));
        else if (const int block = layout_ && titles_ ? printing::designer::blockHolding(*layout_, at.y()) : -1;
                 block >= 0)
            emit blockTitleClicked(block, event->globalPosition().toPoint());
    }
    if (event->button() == Qt::RightButton)
        rightPressed_ = QPoint(-1, -1);
    if (event->button() != Qt::LeftButton || drag_ == Drag::None)
        return QWidget::mouseReleaseEvent(event);
    // The drag ends before any signal is sent, so slots that ask the canvas find no operation
    // under way. restrictMove_ is kept until the end because bounded() still needs it for the
    // final point.
    const Drag drag = drag_;
    drag_ = Drag::None;
    if (drag == Drag::Edge) {
        const int block = draggedBlock_;
        draggedBlock_ = -1;
        // The distance is passed on as dragged, without the lower limit that the title text
        // applies.
        if (at.y() != dragStart_)
            emit blockEdgeDragged(block, at.y() - dragStart_);
    } else if (drag == Drag::Frame) {
        pointer_ = bounded(at);
        // A click that did not drag meets nothing.
        QList<int> met;
        if (pointer_ != pressAt_)
            met = printing::designer::itemsMeeting(*layout_, printing::designer::spannedRect(pressAt_, pointer_));
        // With Shift the frame adds: selection 1, 2 and met 2, 5 give 1, 2, 5. Without it the
        // result is 2, 5, and a click on empty page clears the selection.
        QList<int> chosen = extend_ ? selection_ : QList<int>{};
        for (const int i : std::as_const(met))
            if (!chosen.contains(i))
                chosen << i;
        if (chosen != selection_) {
            selection_ = chosen;
            byFrame_ = !met.isEmpty();
            emit selectionChanged(selection_);
        }
    } else if (drag == Drag::Move) {
        pointer_ = bounded(at);
        if (pointer_ != pressAt_)
            emit selectionMoved(pointer_ - pressAt_);
    } else if (drag == Drag::Create) {
        pointer_ = bounded(at);
        if (tool_ == printing::designer::kToolLine || tool_ == printing::designer::kToolFrame)
            emit shapeDrawn(pressAt_, pointer_);
        else
            emit toolClicked(pressAt_);
    } else if (drag == Drag::Resize) {
        pointer_ = bounded(at);
        if (pointer_ != pressAt_)
            emit itemResized(selection_.first(), QRect(box_.topLeft(), pointer_));
    }
    restrictMove_ = false;
    update();
    QWidget::mouseReleaseEvent(event);
}
