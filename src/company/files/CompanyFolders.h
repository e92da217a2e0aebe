#pragma once

#include <QString>

// Company folders of the data directory: "Soc" and a number, two digits
// below 100 and its own digits from 100 on (never more than 8 characters).
namespace company {

inline constexpr int kMaxCompanyNumber = 99999;

QString numberedFolderName(int numero);

// The folder exists and holds `Ste.dat` and `Pradel.mdb` (any case). A
// creation puts `Ste.dat` in place last (`NewCompanyFolder.h`).
bool folderIsComplete(const QString& nomDossier);

// The folder exists and holds a file matching "Ste*.dat" and one matching
// "Pradel*.mdb": what the company list accepts before an opening.
bool folderPresent(const QString& nomDossier);

// Characters 2 to 9 of a "DerSoc" value, right-trimmed.
QString lastCompanyFolder(const QString& valeur);

} // namespace company
