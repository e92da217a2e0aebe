#pragma once

#include <QString>

// The print engine's flags that the company settings and the general
// options set (its destinations are in the start-up state of the core),
// kept here until the print engine takes them over.
struct EtatEdition {
    bool monochrome = false;
    bool codesBarres = false;
};

EtatEdition& etatEdition();

// Settings table names of the links, set when the main window starts.
struct TablesLiens {
    QString compta;
    QString financier;
    QString echeancier;
    QString modeReg;
    QString modeRegLignes;
};

TablesLiens& tablesLiens();
