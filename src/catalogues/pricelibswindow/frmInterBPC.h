#pragma once

#include "catalogues/pricelibswindow/frmInterBiblio.h"

// "Interface BPC (BAT Info)": one trade section of the BPC library, with
// an equipment rate.
class frmInterBPC : public frmInterBiblio {
    Q_OBJECT
public:
    explicit frmInterBPC(QWidget* parent = nullptr);

    // None when the right is refused.
    static frmInterBPC* Ouvre(QWidget* parent);

    ctl::StdSais* Corps = nullptr;

protected:
    bool avantImport() override;
    void importe(pricelibs::ImportBiblio& run) override;

private:
    // The fields after the section answer only once a section is typed.
    void ActiveControles();
};
