#pragma once

#include <QString>

#include <functional>

namespace body {

// The article and work record forms, opened on a code (mode 0 creates the
// record when the code is new); the caller waits until the form closes.
// The window layer fills them at start; until then nothing opens.
struct LibraryForms {
    std::function<void(const QString& code, int mode)> article;
    std::function<void(const QString& code, int mode)> ouvrage;
};

LibraryForms& libraryForms();

// False when no form is there to open.
bool CodeAGererArticle(const QString& code, int mode = 0);
bool CodeAGererOuvrage(const QString& code, int mode = 0);

} // namespace body
