#pragma once

#include "catalogues/pricelibswindow/frmInterBiblio.h"

// "Interface Placoplatre": the export of PlacoLog, from its folder or a
// diskette; works whose code is an article's are listed under "Détails".
class frmInterPlacoplatre : public frmInterBiblio {
    Q_OBJECT
public:
    explicit frmInterPlacoplatre(QWidget* parent = nullptr);

    // None when the right is refused.
    static frmInterPlacoplatre* Ouvre(QWidget* parent);

    ctl::StdSais* Donnees = nullptr;     // "R" the PlacoLog folder, "A" or "B" a diskette
    ctl::StdSais* ConvType = nullptr;    // work types into families
    ctl::StdSais* GardeCoeff = nullptr;  // PlacoLog's coefficients kept
    ctl::StdSais* MonnaieRef = nullptr;  // "F" or "E"

protected:
    bool avantImport() override;
    bool verifieDossier() override;
    void importe(pricelibs::ImportBiblio& run) override;
    void searchFocused(QWidget* focus, bool shift) override;

private:
    void loadOwn();
    void enable();
    void saveOwn();
};
