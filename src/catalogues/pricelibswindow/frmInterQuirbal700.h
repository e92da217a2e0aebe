#pragma once

#include "catalogues/pricelibswindow/frmInterBiblio.h"

class QLabel;

// "Tessavore/Techniques Nouvelles": the whole library of the folder or one
// of its chapters; no supplier and no prefix.
class frmInterQuirbal700 : public frmInterBiblio {
    Q_OBJECT
public:
    explicit frmInterQuirbal700(QWidget* parent = nullptr);

    // None when the right is refused.
    static frmInterQuirbal700* Ouvre(QWidget* parent);

    ctl::StdSais* Chapitre = nullptr;
    QLabel* Tous = nullptr;  // "Tous les chapitres" while no chapter is entered

protected:
    bool verifieDossier() override;
    void importe(pricelibs::ImportBiblio& run) override;
};
