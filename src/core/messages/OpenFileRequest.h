#pragma once

#include <QString>

// The platform's file-open dialog, asked through the modal seam: the
// chosen file's path, empty when the user cancelled.
struct OpenFileRequest {
    using Answer = QString;

    QString initialFile;
    QString filter; // "Fichiers ini|*.ini"
    QString title;
    bool newFileAllowed = false; // a name that does not exist yet may be given
};
