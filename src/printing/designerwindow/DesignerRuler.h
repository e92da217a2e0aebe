#pragma once

#include <QWidget>

// The ruler `Règle` above the canvas: millimetres from the page's left
// edge, with a guide line where the pointer is.
class DesignerRuler : public QWidget {
    Q_OBJECT
public:
    explicit DesignerRuler(QWidget* parent = nullptr);
    // Where the page's left edge stands on the ruler, in pixels: the title
    // column less the horizontal scroll.
    void setOrigin(int x);
    int origin() const { return origin_; }
    // The guide line, in layout units; -1 hides it.
    void setGuide(int x);
    int guide() const { return guide_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int origin_ = 0;
    int guide_ = -1;
};
