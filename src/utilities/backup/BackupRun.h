#pragma once

#include <QString>

// A backup or a restore by its place in the method list: 0 the standard
// method on a drive, n the saved method n - 1 in list order.
namespace backup {

bool executeSauvegarde(int position, QChar lecteur);
bool executeRestauration(int position, QChar lecteur);

// The day's planned backup offered when the program is left.
void ProposeSauvegarde(int option = 0);

// Makes the company information window read `svg.dat`.
void installBackupInfoReader();

} // namespace backup
