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

// The same path as written, its case not looked up: for a caller that looks
// at the file anyway and resolves the case only when it is missing.
QString nativeSpelling(const QString& path);

// A folder kept as text: native, ending with "/".
QString folderText(const QString& path);

// Drive letters of removable media (the diskette "A", a CD-ROM, ...) stand
// for folders named in the settings, with the platform's drive type (2
// removable, 3 fixed, 4 network, 5 CD-ROM). An empty folder removes the
// mapping.
void setDriveFolder(QChar letter, const QString& folder, int type = 0);
QString driveFolder(QChar letter);
// The mapped letters of one drive type, in alphabetical order.
QString driveLetters(int type);
void clearDriveFolders();

} // namespace files
