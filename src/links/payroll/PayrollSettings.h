#pragma once

#include <QString>

// The one row of `DefStePaye`: which payroll folder and dossier receive the
// hours.
struct PayrollSettings {
    QString folder;   // `Rep`
    QString dossier;  // `Soc`, or "Soc" + number when only the number was kept
    QString number;   // `NumSoc`, two digits; "" when the dossier has none
};

// Reads the row of the open company, adding it when the table is empty.
PayrollSettings readPayrollSettings();
// The longest folder `Rep` holds in the open company.
int payrollFolderCapacity();
// Why a folder cannot be kept: longer than `Rep` holds. Empty when it can.
QString payrollFolderTooLong(const QString& folder);
// Writes the row; 0 when done, 1 when not (already reported).
int writePayrollSettings(const PayrollSettings& settings);
