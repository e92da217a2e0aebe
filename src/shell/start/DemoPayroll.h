#pragma once

#include <QString>

namespace shell {

// Puts a payroll program's data folder "Paye" in the data directory (one
// dossier SOC01 with a few rubrics) and points the open company's payroll
// settings at it, so the payroll link can be tried; false when the folder
// could not be made or is too long for the settings.
bool createDemoPayroll(const QString& dataDirectory);

} // namespace shell
