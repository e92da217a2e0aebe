#pragma once

#include <QObject>
#include <QPoint>

class frmDFCorps;
class QLabel;
class QMouseEvent;

// Moving and resizing the body's columns with the mouse on their titles: a
// title dragged floats as `TitreDrag` and drops where it is released; a
// border dragged gives the two columns beside it their new widths. The drag
// stays on the title strip; Esc cancels it.
class ColumnDrag : public QObject {
    Q_OBJECT
public:
    // How near a border, in pixels, a press starts a resize.
    static constexpr int kBorderZone = 4;

    explicit ColumnDrag(frmDFCorps& corps);
    bool dragging() const { return mode_ != Mode::None; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    enum class Mode { None, Move, Resize };

    bool titleEvent(QLabel* title, QEvent* e);
    void press(QLabel* title, int x);
    void follow(int x);
    void release(int x);
    void cancel();
    // The displayed position under x of the strip, the last one past the end.
    int positionAt(int x) const;
    int stripX(QLabel* title, QMouseEvent* e) const;

    frmDFCorps& corps_;
    Mode mode_ = Mode::None;
    int position_ = -1; // the moved column, or the one left of the border
    int grab_ = 0;      // where in the moved title the pointer holds it
};
