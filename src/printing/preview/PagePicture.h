#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

// The page of the preview (PicVisu): its picture, and the frame the user
// draws on it with the left button, held inside the picture.
class PagePicture : public QWidget {
    Q_OBJECT
public:
    explicit PagePicture(QWidget* parent = nullptr);
    void setImage(const QImage& image);
    const QImage& image() const { return image_; }
    // Empty when none is drawn.
    QRect frame() const { return frame_.normalized(); }
    void clearFrame();
    QSize sizeHint() const override { return image_.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPoint inside(QPoint p) const;

    QImage image_;
    QRect frame_;
    bool drawing_ = false;
};
