#pragma once

#include "printing/designerwindow/SidePanel.h"
#include "printing/layouts/Layout.h"

#include <array>
#include <functional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QToolButton;

// The fonts and format panel: each change goes to the selected data items
// through `apply`; `showItem` sets the controls without applying anything.
class FontsPanel : public SidePanel {
    Q_OBJECT
public:
    // `fonts` is the designer's list of the printer's faces.
    FontsPanel(QListWidget* fonts, QWidget* parent);

    // The controls from `item`, or left as they are for none.
    void showItem(const printing::LayoutItem* item);

    std::function<void(const std::function<void(printing::LayoutItem&)>&)> apply;

    QListWidget* lstPolices = nullptr;
    QLineEdit* txtPolices = nullptr;
    QToolButton* btnMoins = nullptr;
    QToolButton* btnPlus = nullptr;
    QCheckBox* chkGras = nullptr;
    QCheckBox* chkItalique = nullptr;
    QCheckBox* chkSouligne = nullptr;
    QLineEdit* txtFormat = nullptr;
    // Left, centred, right.
    std::array<QRadioButton*, 3> optAlign{};
    QCheckBox* chkEuro = nullptr;

private:
    void applyChange(const std::function<void(printing::LayoutItem&)>& change);
    // The typed size, held within its bounds and shown so.
    void applySize(int size);

    bool showing_ = false;
    QString formatShown_;
};
