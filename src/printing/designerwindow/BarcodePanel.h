#pragma once

#include "printing/designerwindow/SidePanel.h"
#include "printing/layouts/Layout.h"

#include <array>
#include <functional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QRadioButton;

// The barcode panel: the type, the characters it needs, the orientation and
// whether the text goes under the bars. Each change hands the text to
// store on the selected items to `apply`.
class BarcodePanel : public SidePanel {
    Q_OBJECT
public:
    // `types` is the designer's list: "Aucun", then each type with its
    // number as item data.
    BarcodePanel(QListWidget* types, QWidget* parent);

    // The controls from `item`'s barcode, without applying them.
    void showItem(const printing::LayoutItem* item);

    std::function<void(const QString&)> apply;

    QListWidget* LstCodesBarres = nullptr;
    QLineEdit* TxtCodeBarreNbre = nullptr;
    // "Normal", "Gauche", "Droite", "Inversé".
    std::array<QRadioButton*, 4> optOrientation{};
    QCheckBox* chkTexte = nullptr;

private:
    void changed();
    int style() const;

    bool showing_ = false;
};
