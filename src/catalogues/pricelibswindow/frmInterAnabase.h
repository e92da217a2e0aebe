#pragma once

#include "catalogues/pricelibswindow/frmInterBiblio.h"

// "Interface Anabase (FFB)": the Anabase library, each work with the labour
// article chosen here; an equipment rate.
class frmInterAnabase : public frmInterBiblio {
    Q_OBJECT
public:
    explicit frmInterAnabase(QWidget* parent = nullptr);

    // None when the right is refused.
    static frmInterAnabase* Ouvre(QWidget* parent);

protected:
    bool verifieDossier() override;
    void importe(pricelibs::ImportBiblio& run) override;
};
