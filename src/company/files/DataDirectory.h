#pragma once

#include <QString>

// Where the program finds its data: the program folder and the data
// directory (the folder of `Pradel.ini`, the templates and one folder per
// company). Both are native folders ending with "/".
namespace company {

QString programFolder();
void setProgramFolder(const QString& folder);

// The program folder until the resolution at start replaces it.
QString RepertoireDonnees();
void useDataDirectory(const QString& folder);

// Data directory & folder name & "/".
QString companyFolderPath(const QString& nomDossier);

// An existing file of the folder whatever the case of its name; the name as
// given when none exists.
QString fileIn(const QString& folder, const QString& name);
// The same path as written, its case not looked up (files::nativeSpelling).
QString spelledFileIn(const QString& folder, const QString& name);
bool fileExistsIn(const QString& folder, const QString& name);

// The application title shown in captions and messages.
QString programTitle();

} // namespace company
