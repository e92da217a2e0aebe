#pragma once

#include <QString>

// What the file search asks, for whoever answers it: the window, or a test.
// The answer is the chosen path, empty when the user left.
struct SeekFileRequest {
    using Answer = QString;

    bool fileMode = true;
    QString startPath;
    QString title; // "Ouvrir" when the caller gave none
};
