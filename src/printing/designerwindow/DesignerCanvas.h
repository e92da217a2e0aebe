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
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const printing::Layout* layout_ = nullptr;
    bool titles_ = true;
};
