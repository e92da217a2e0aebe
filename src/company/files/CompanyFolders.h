#pragma once

#include <QString>

// Company folders of the data directory: "Soc" and a number, two digits
// below 100 and its own digits from 100 on (never more than 8 characters).
namespace company {

inline constexpr int kMaxCompanyNumber = 99999;

QString numberedFolderName(int numero);

// Creates the folder of the smallest free number and returns its name;
// empty when every number is taken. The folder is taken with one mkdir, so
// two workstations creating at once never get the same one.
QString reserveNewFolder(const QString& dataDirectory);

// The folder exists and holds `Ste.dat` and `Pradel.mdb` (any case).
bool folderIsComplete(const QString& nomDossier);

// The folder exists and holds a file matching "Ste*.dat" and one matching
// "Pradel*.mdb": what the company list accepts before an opening.
bool folderPresent(const QString& nomDossier);

// Characters 2 to 9 of a "DerSoc" value, right-trimmed.
QString lastCompanyFolder(const QString& valeur);

} // namespace company
