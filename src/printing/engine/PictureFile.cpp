/*
 * Turns a picture's name into a native path, looking for a relative name in the open company's
 * folder.
 */
#include "printing/engine/PictureFile.h"

#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "platform/files/Paths.h"

#include <QFileInfo>

namespace printing {

QString pictureFile(const QString& named)
{
    if (named.trimmed().isEmpty())
        return QString();
    // With no company open, a relative name is kept relative.
    if (QFileInfo(named).isRelative() && !currentFolderName().isEmpty())
        return files::nativePath(company::companyFolderPath(currentFolderName()) + named);
    return files::nativePath(named);
}

} // namespace printing
