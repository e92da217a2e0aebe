#include "shell/start/ProgramFiles.h"

#include "company/files/DataDirectory.h"

#include <QFile>
#include <QFileInfo>

namespace shell {

bool installHeadingsFile(const QString& templates, const QString& dataDirectory)
{
    const QString name = QStringLiteral("ParamRub.Dat");
    if (templates.isEmpty() || !company::fileExistsIn(templates, name))
        return true; // nothing delivered to install
    const QFileInfo delivered(company::fileIn(templates, name));
    const QFileInfo current(company::fileIn(dataDirectory, name));
    if (current.exists() && current.lastModified() >= delivered.lastModified())
        return true;
    // Copied aside first, so a failed copy never leaves half a file in use.
    const QString fresh = current.absoluteFilePath() + QStringLiteral(".new");
    QFile::remove(fresh);
    if (!QFile::copy(delivered.absoluteFilePath(), fresh))
        return false;
    QFile::remove(current.absoluteFilePath());
    return QFile::rename(fresh, current.absoluteFilePath());
}

} // namespace shell
