#pragma once

#include "purchasing/autoorderswindow/OrderGenerationWindow.h"

// "Réapprovisionnement": the stocked supplies under their safety threshold
// ordered back to their normal level, one order per supplier.
class frmAppro : public OrderGenerationWindow {
    Q_OBJECT
public:
    explicit frmAppro(QWidget* parent = nullptr);
    static frmAppro* ActiveForm(QWidget* parent);

protected:
    bool prepare() override;
    QStringList create() override;
};
