#pragma once

#include <QString>

// Where a payroll folder keeps its data: which payroll database it holds and
// whether the dossier named is one of its dossiers.
struct PayrollLocation {
    QString baseName;         // "PAYE", "PAYESOL", "PAYEPRA"; "" when none
    bool databaseFound = false;
    bool folderExists = false;
    bool dossierFound = false;
    QString dossierNumber;    // "07" for SOC07 holding Ste07.dat; "" otherwise
};

// Names are compared without regard to case, as the payroll program's own
// (Windows) file names are.
PayrollLocation ChercheBasePaye(const QString& folder, const QString& dossier);

// The dossier database: folder + dossier + "\" + base name + number + ".mdb".
QString payrollDossierFile(const QString& folder, const QString& dossier, const QString& baseName,
                           const QString& number);
