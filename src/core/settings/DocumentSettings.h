#pragma once

// The company settings the document engine depends on. The shell fills the
// shared instance when a company opens; tests build their own.
struct DocumentSettings {
    int DecQte = 2;
    int DecPU = 2;
    int DecPTot = 2;
    double TauxEuro = 6.55957; // francs for one euro
    bool DossierEuro = true;
    bool TempsMat = false;
    bool LienFinancierActif = false;
};

DocumentSettings& documentSettings();
