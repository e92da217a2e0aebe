#pragma once

#include <QString>
#include <QStringList>

// Company folders and other folder services. Paths may be written the
// Windows way; they are made native first.

// Entries "SOC01   \tNom de la société" for the company folders of
// `directory`: names of at most 8 characters without "." whose "Ste.Dat"
// has a non-empty first line, the excluded folder left out (compared
// without regard to case). With `oldNames`, a "SOC.." folder whose "Ste.Dat"
// cannot be read is tried with "Ste" + characters 4 and 5 + ".Dat".
QStringList folderEntries(const QString& directory, const QString& excludedFolder, bool oldNames = false);

// The company name: the first line of an identity file, empty when the
// file cannot be read.
QString companyNameIn(const QString& identityFile);

// Creates every missing folder of the path; failures are ignored.
void CreeArborescence(const QString& path);

// Removes a folder and all it holds. Refuses a root, a mount point, the home
// folder and any path of 3 characters or fewer; returns false then, or when
// something could not be removed.
bool SupprimeRepertoire(const QString& path);

// True when the folder exists; otherwise the matching message unless silent.
bool VerifieRepertoire(const QString& path, bool silent = false);

// True when the path names an existing file or folder.
bool FichierExiste(const QString& path);

// True when a file matches the trimmed path (which may hold "*" and "?").
bool FichierPresentLecteur(const QString& path);
