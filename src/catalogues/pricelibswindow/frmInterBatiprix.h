#pragma once

#include "catalogues/pricelibswindow/frmInterBiblio.h"

// "Interface Batiprix": a range of lots of the Batiprix library, with a
// correction coefficient; blank rates keep the library's own.
class frmInterBatiprix : public frmInterBiblio {
    Q_OBJECT
public:
    explicit frmInterBatiprix(QWidget* parent = nullptr);

    // None when the right is refused.
    static frmInterBatiprix* Ouvre(QWidget* parent);

    ctl::StdSais* LotDe = nullptr;
    ctl::StdSais* LotA = nullptr;
    ctl::StdSais* Correction = nullptr;

protected:
    bool avantImport() override;
    pricelibs::TauxBiblio tauxSaisis() const override;
    void importe(pricelibs::ImportBiblio& run) override;

private:
    void avertit();
};
