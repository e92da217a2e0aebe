#pragma once

#include "catalogues/pricelibswindow/frmInterBiblio.h"

// "Interface Weber et Broutin": adds what the library has and the company
// lacks; no supplier, no prefix.
class frmInterWB : public frmInterBiblio {
    Q_OBJECT
public:
    explicit frmInterWB(QWidget* parent = nullptr);

    // None when the right is refused.
    static frmInterWB* Ouvre(QWidget* parent);

protected:
    void importe(pricelibs::ImportBiblio& run) override;
};
