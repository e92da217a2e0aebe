#pragma once

#include "platform/ctl/Forward.h"
#include "printing/designerwindow/SidePanel.h"

#include <array>

class QToolButton;

// The alignment panel: buttons 0 to 12, and the gaps of the vertical and
// horizontal spacing in millimetres (Enter in either runs its spacing).
class AlignPanel : public SidePanel {
    Q_OBJECT
public:
    explicit AlignPanel(QWidget* parent);

    // The gap of spacing field 0 (vertical) or 1 (horizontal), in
    // millimetres.
    double gap(int field) const;

    std::array<QToolButton*, 13> btnAlign{};
    std::array<ctl::StdSais*, 2> txtAlign{};

signals:
    void alignRequested(int button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
