#pragma once

#include <QChar>
#include <QString>

// Native paths from the Windows-style paths the program is written with.
namespace files {

// "\" becomes "/"; a drive letter mapped by setDriveFolder is replaced by its
// folder, any other drive letter is dropped (the path is then taken from the
// root); each existing component is found case-insensitively when its exact
// case is missing, so "PRADEL.INI" finds "Pradel.ini". A trailing separator
// is kept. Native paths pass through unchanged.
QString nativePath(const QString& path);

// A folder kept as text: native, ending with "/".
QString folderText(const QString& path);

// Drive letters of removable media (the diskette "A", a CD-ROM, ...) stand
// for folders named in the settings. An empty folder removes the mapping.
void setDriveFolder(QChar letter, const QString& folder);
QString driveFolder(QChar letter);
void clearDriveFolders();

} // namespace files
