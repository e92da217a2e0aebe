#pragma once

#include "catalogues/pricelibswindow/frmInterBiblio.h"

// "Interface Gible": one trade section of the GIBLE library of CAPEB.
class frmInterGIBLE : public frmInterBiblio {
    Q_OBJECT
public:
    explicit frmInterGIBLE(QWidget* parent = nullptr);

    // None when the right is refused.
    static frmInterGIBLE* Ouvre(QWidget* parent);

    ctl::StdSais* Corps = nullptr;

protected:
    bool avantImport() override;
    bool verifieDossier() override;
    void importe(pricelibs::ImportBiblio& run) override;
};
