#pragma once

#include <QWidget>

namespace grid {

class ImageCanvas;

// The drawing surface of a grid: it shows its canvas's image, which keeps
// what was drawn between repaints.
class GridPicture : public QWidget {
    Q_OBJECT
public:
    explicit GridPicture(QWidget* parent = nullptr);
    void setCanvas(ImageCanvas* canvas) { canvas_ = canvas; }
    bool isHeader = false;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    ImageCanvas* canvas_ = nullptr;
};

} // namespace grid
