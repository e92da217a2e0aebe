#pragma once

#include <QPoint>
#include <QWidget>
#include <functional>

namespace lists {

class ListEngine;

// The drawing surface of the list: header, lines of the page, marks,
// totals line and the current-line frame. The header's mouse handling
// resizes columns, drags them and reports clicks for sorting.
class ListPage : public QWidget {
    Q_OBJECT
public:
    ListPage(ListEngine& engine, QWidget* parent = nullptr);
    int lineHeight() const;
    int headerHeight() const;
    int linesFitting() const;
    int searchColumn = 0;
    bool showTotals = false;
    int scrollX = 0;
    // Columns may be dragged to another place (layout right, no "*").
    bool columnsMovable = false;
    // The header cell shown inverted while a menu is open on it; -1 none.
    int invertedColumn = -1;

    // Left edge and width in pixels of each column as drawn: the fixed
    // columns at their place, the others shifted by the horizontal scroll.
    QList<QPair<int, int>> columnSpans() const;
    // Width of all the columns side by side, unscrolled.
    int contentWidth() const;
    // First pixel right of the fixed columns (0 without any): the scrolled
    // columns are hidden left of it.
    int fixedRight() const;
    int columnAt(int x) const;
    // The sort mark drawn in the header of the sorted column.
    QRect sortMarkRect(int column) const;
    // The mark's largest side and its gap from the title.
    static constexpr int kSortMarkSide = 9;
    static constexpr int kSortMarkRoom = kSortMarkSide + 2;
    bool draggingColumn() const { return dragging_; }
    // A move started from the column menu: the header follows the pointer
    // until the next click.
    void beginMove(int column);

signals:
    void lineClicked(int line, Qt::KeyboardModifiers modifiers);
    void lineDoubleClicked(int line);
    void headerClicked(int column);
    void columnResized(int column);
    void columnDropped(int column, int x);
    // The surface changed size: the page's lines and the scroll bar follow.
    void resized();
    // A right press: in the header (column menu) or below it (general menu).
    void menuRequested(int column, bool inHeader, QPoint global);
    // The wheel turned: lines to move, positive downwards.
    void wheelTurned(int lines);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    int lineAt(int y) const;
    int lastFixed() const;
    // Whether a point at x can belong to the column (a scrolled column
    // slid under the fixed ones cannot be hit there).
    bool reachable(int column, int x) const;
    int borderAt(int x) const;
    void endDrag();
    ListEngine& engine_;
    int resizing_ = -1;       // column whose right border is under the pointer or dragged
    bool borderPressed_ = false;
    int pressed_ = -1;        // header cell pressed
    QPoint pressPos_;
    bool dragging_ = false;
    int dragX_ = 0;
    int wheelRest_ = 0;
};

} // namespace lists
