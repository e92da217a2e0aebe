#pragma once

#include "printing/designerwindow/SidePanel.h"

#include <QtGlobal>

#include <array>

class QToolButton;

// The palette: 16 ink and 16 fill colours of the standard palette, and a
// swatch for no fill. A marker follows the pointer over the swatches.
class PalettePanel : public SidePanel {
    Q_OBJECT
public:
    explicit PalettePanel(QWidget* parent);

    std::array<QToolButton*, 16> encre{};
    std::array<QToolButton*, 16> fond{};
    QToolButton* fondAucun = nullptr;

signals:
    // Colours as the layouts store them, -1 for no fill.
    void inkChosen(qint32 colour);
    void fillChosen(qint32 colour);
};
