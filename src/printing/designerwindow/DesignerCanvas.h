#pragma once

#include "printing/designerwindow/CanvasPainting.h"
#include "printing/layouts/Layout.h"

#include <QList>
#include <QWidget>

#include <optional>

// The page of the designer: each block as a band with its title at the
// left, the items drawn as their frames. Items are selected by click,
// Shift+click and frame; the selection is moved, and a single item sized
// by its lower right corner, within the canvas.
class DesignerCanvas : public QWidget {
    Q_OBJECT
public:
    explicit DesignerCanvas(QWidget* parent = nullptr);
    void showLayout(const printing::Layout* layout, bool titlesShown);
    // With the lock on, items and block edges stay where they are; items
    // can still be selected.
    bool locked = false;
    // The creation tool the left button works with (0: selection); the
    // pointer follows it.
    int tool() const { return tool_; }
    void setTool(int tool);
    QSize sizeHint() const override;
    // The layout point under a point of the canvas, and back.
    QPoint toLayout(QPoint at) const;
    QPoint fromLayout(QPoint at) const;

    void setSelection(const QList<int>& items);
    const QList<int>& selection() const { return selection_; }
    // The selection was made by a frame (the alignment reference follows).
    bool selectionByFrame() const { return byFrame_; }
    // The canvas in layout units: the page width down to the last block.
    QRect layoutBounds() const;

    // A corner grip answers this close to the corner.
    static constexpr int kCornerGrip = 3;

    // The space bar's mode: moves only across, only down, or along one
    // axis at a time (printing::designer::PartialMove).
    int partialMove = 0;
    // "&Repères": two guide axes through the pointer.
    void setAxesShown(bool shown);
    // Where the axes cross, in layout units; none while hidden or before
    // the pointer came.
    std::optional<QPoint> axes() const;
    // A block edge is being dragged.
    bool edgeDragged() const;
    // What the title column shows for a block: its short title, or its
    // height in millimetres while its edge is dragged.
    QString titleShown(int block) const;
    // A move, resize, frame selection or drawing is under way; Esc
    // cancels it (nothing happens at the release).
    bool mouseOperation() const;
    void cancelMouseOperation();

signals:
    // A right click released where it was pressed, in layout units.
    void rightClicked(QPoint at);
    // A block's lower edge dragged in the title column and let go.
    void blockEdgeDragged(int block, int delta);
    void selectionChanged(const QList<int>& items);
    // The selection dragged by `delta` and let go.
    void selectionMoved(QPoint delta);
    // Item `item` given the rectangle `rect` by its corner.
    void itemResized(int item, const QRect& rect);
    // With the text or formula tool, a left click at `at`.
    void toolClicked(QPoint at);
    // With the line or frame tool, a drag from `from` to `to` (the same
    // point for a click).
    void shapeDrawn(QPoint from, QPoint to);
    // The coordinate texts while dragging: "x : y mm" and "w×h mm".
    void coordinatesShown(const QString& position, const QString& size);
    // The pointer over the canvas, in layout units.
    void pointerMoved(QPoint at);
    // A right click on the title of block `block`, at `global`.
    void blockTitleClicked(int block, QPoint global);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    enum class Drag { None, Edge, Frame, Move, Resize, Create };
    // The pointer held in the drag's bounds, in layout units.
    QPoint bounded(QPoint widgetPoint) const;
    // The rectangle the dragged items show at the current pointer.
    QRect draggedBox() const;
    void showCoordinates();

    designer_canvas::ItemPainter itemPainter_;
    bool axesShown_ = false;
    bool restrictMove_ = false;  // a move, held to the partial-move mode
    QPoint lastPointer_{-1, -1}; // layout units

    const printing::Layout* layout_ = nullptr;
    bool titles_ = true;
    QPoint rightPressed_{-1, -1};
    QList<int> selection_;
    Drag drag_ = Drag::None;
    int draggedBlock_ = -1;
    int dragStart_ = 0;
    int dragTo_ = 0;
    QPoint pressAt_;   // layout units
    QPoint pointer_;   // layout units, within bounds_
    QRect bounds_;     // where the pointer may go during the drag
    QRect box_;        // the dragged items' box at the press
    bool extend_ = false;
    bool byFrame_ = false;
    int tool_ = 0;
};
