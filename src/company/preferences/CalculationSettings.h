#pragma once

#include "platform/dao/Forward.h"

#include <QString>

#include <memory>

// The company's calculation and display settings: the fields of the row of
// `DefSte` the preferences window edits.
namespace preferences {

struct CalculationSettings {
    QString modeCalcPVOuv; // "S" sum of sale prices, "D" total dry cost
    double fgF = 0;
    double fgMO = 0;
    double fgMat = 0;
    double ben = 0;
    bool rechOuvDefaut = false;
    double rg = 0;
    double nhj = 0;
    bool tempsMat = false;
    bool stockFacture = false;
    double decQte = 0;
    double decPU = 0;
    double decPTot = 0;
    bool visuFamArbo = false;
    QString sortieEdt; // "E", "I", "R" or "V"
    bool edtMono = false;
    bool dossierEuro = false; // shown, not edited
};

// `DefSte` held open (record locking on edit off) while the window is.
class SettingsSession {
public:
    SettingsSession();
    ~SettingsSession();

    void open();
    void close();
    // The row, given to an empty table first.
    CalculationSettings read();
    // Writes every edited field; 1 when the row was not written (already
    // reported), 0 otherwise.
    int save(const CalculationSettings& s);

private:
    std::unique_ptr<dao::Recordset> defSte_;
};

} // namespace preferences
