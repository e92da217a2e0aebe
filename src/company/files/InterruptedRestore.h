#pragma once

#include <QString>

// A restore cut short between the renames of its folder swap: at the next
// opening of the company, or at start, it is finished or undone and the user
// told which.
namespace company {

void finishInterruptedRestore(const QString& nomDossier);
// Every company folder of the data directory; then the working copies of
// restores killed before their swap are removed.
void finishInterruptedRestores();
// The working copies (".Name.restauration") no restore is using.
void removeAbandonedRestoreCopies();

} // namespace company
