#pragma once

#include "catalogues/pricelibswindow/frmInterBiblio.h"

// "Interface Batithèque": the five DOS files of the Batithèque library.
class frmInterBatitheque : public frmInterBiblio {
    Q_OBJECT
public:
    explicit frmInterBatitheque(QWidget* parent = nullptr);

    // None when the right is refused.
    static frmInterBatitheque* Ouvre(QWidget* parent);

protected:
    void importe(pricelibs::ImportBiblio& run) override;
};
