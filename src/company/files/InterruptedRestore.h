#pragma once

#include <QString>

// A restore cut short between the renames of its folder swap: at the next
// opening of the company, or at start, it is finished or undone and the user
// told which.
namespace company {

void finishInterruptedRestore(const QString& nomDossier);
// Every company folder of the data directory.
void finishInterruptedRestores();

} // namespace company
