#include "printing/designerwindow/DesignerCanvas.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "printing/designer/CanvasGeometry.h"

#include <algorithm>

namespace {
constexpr int kTitleWidth = 18;
}

DesignerCanvas::DesignerCanvas(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picFeuille"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void DesignerCanvas::showLayout(const printing::Layout* layout, bool titlesShown)
{
    layout_ = layout;
    titles_ = titlesShown;
    updateGeometry();
    update();
}

QSize DesignerCanvas::sizeHint() const
{
    int bottom = 0;
    if (layout_)
        for (const printing::LayoutBlock& b : layout_->blocks)
            bottom = std::max(bottom, b.bottom());
    return {std::max(400, layout_ ? layout_->pageWidth : 0), std::max(200, bottom + 1)};
}

void DesignerCanvas::paintEvent(QPaintEvent*)
{
    if (!layout_)
        return;
    QPainter p(this);
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPixelSize(12);
    p.setFont(titleFont);
    for (const printing::LayoutBlock& b : layout_->blocks) {
        p.setPen(Qt::gray);
        p.drawLine(0, b.bottom(), width(), b.bottom());
        if (titles_) {
            // The titles stand turned by 90 degrees along the band.
            p.save();
            p.translate(kTitleWidth - 4, b.bottom() - 2);
            p.rotate(-90);
            p.setPen(Qt::darkBlue);
            p.drawText(0, 0, b.shortTitle.isEmpty() ? b.name : b.shortTitle);
            p.restore();
        }
    }
    if (draggedBlock_ >= 0) {
        p.setPen(QPen(Qt::red, 1, Qt::DashLine));
        p.drawLine(0, dragTo_, width(), dragTo_);
    }
    p.setPen(Qt::black);
    for (const printing::LayoutItem& item : layout_->items)
        p.drawRect(item.rect.translated(kTitleWidth, 0));
}

QPoint DesignerCanvas::toLayout(QPoint at) const { return at - QPoint(kTitleWidth, 0); }

QPoint DesignerCanvas::fromLayout(QPoint at) const { return at + QPoint(kTitleWidth, 0); }

void DesignerCanvas::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::RightButton)
        rightPressed_ = at;
    if (event->button() == Qt::LeftButton && layout_ && !locked && at.x() < kTitleWidth) {
        draggedBlock_ = printing::designer::blockEdgeAt(*layout_, at.y());
        dragStart_ = dragTo_ = at.y();
    }
    QWidget::mousePressEvent(event);
}

void DesignerCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (draggedBlock_ >= 0) {
        dragTo_ = event->position().toPoint().y();
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void DesignerCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::RightButton && rightPressed_.x() >= 0
        && (at - rightPressed_).manhattanLength() < QApplication::startDragDistance())
        emit rightClicked(toLayout(at));
    rightPressed_ = QPoint(-1, -1);
    if (event->button() == Qt::LeftButton && draggedBlock_ >= 0) {
        const int block = draggedBlock_;
        draggedBlock_ = -1;
        if (at.y() != dragStart_)
            emit blockEdgeDragged(block, at.y() - dragStart_);
    }
    QWidget::mouseReleaseEvent(event);
}
