/*
 * Keeps one shared pair of form callbacks and calls one only if it has been set, so the result
 * tells the caller whether a form was there.
 */
#include "documents/editor/LibraryForms.h"

namespace body {

LibraryForms& libraryForms()
{
    static LibraryForms forms;
    return forms;
}

bool CodeAGererArticle(const QString& code, int mode)
{
    if (!libraryForms().article)
        return false;
    libraryForms().article(code, mode);
    return true;
}

bool CodeAGererOuvrage(const QString& code, int mode)
{
    if (!libraryForms().ouvrage)
        return false;
    libraryForms().ouvrage(code, mode);
    return true;
}

} // namespace body
