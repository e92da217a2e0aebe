#pragma once

#include "printing/layouts/Layout.h"

#include <QWidget>

// The page of the designer: each block as a band with its title at the
// left, the items drawn as their frames.
class DesignerCanvas : public QWidget {
    Q_OBJECT
public:
    explicit DesignerCanvas(QWidget* parent = nullptr);
    void showLayout(const printing::Layout* layout, bool titlesShown);
    // With the lock on, block edges stay where they are.
    bool locked = false;
    QSize sizeHint() const override;
    // The layout point under a point of the canvas, and back.
    QPoint toLayout(QPoint at) const;
    QPoint fromLayout(QPoint at) const;

signals:
    // A right click released where it was pressed, in layout units.
    void rightClicked(QPoint at);
    // A block's lower edge dragged in the title column and let go.
    void blockEdgeDragged(int block, int delta);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    const printing::Layout* layout_ = nullptr;
    bool titles_ = true;
    QPoint rightPressed_{-1, -1};
    int draggedBlock_ = -1;
    int dragStart_ = 0;
    int dragTo_ = 0;
};
