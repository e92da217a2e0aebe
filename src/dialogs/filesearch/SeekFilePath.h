#pragma once

#include <QString>

// Where the file search dialog opens, from the caller's start path.
struct SeekFileStart {
    QString folder; // native, without trailing separator; empty: the program's folder
    QString file;   // file mode only
};

// File mode: the folder is what stands before the last separator ("\" or
// "/"), the file name what follows; a path without one gives neither.
// Folder mode: one trailing separator is dropped and the whole is the folder.
SeekFileStart splitStartPath(const QString& startPath, bool fileMode);

// The result of a validated search in file mode: the folder ending with "/"
// followed by the selected file (nothing when no file is selected).
QString fileModeResult(const QString& folder, const QString& selectedFile);
