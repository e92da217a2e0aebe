/*
 * Brings delivered files from the templates directory into the data directory. Two of them are
 * replaced when the delivered one is newer, the postcode file is copied only when missing; both
 * ways end in replaceWith, and having nothing to do counts as success.
 */
#include "shell/start/ProgramFiles.h"

#include "company/files/DataDirectory.h"

#include <QFile>
#include <QFileInfo>

namespace shell {

namespace {

// Copied aside first, so a failed copy never leaves half a file in use.
bool replaceWith(const QFileInfo& delivered, const QFileInfo& current)
{
    const QString fresh = current.absoluteFilePath() + QStringLiteral(".new");
    // QFile::copy refuses an existing target, so a .new left by an interrupted run would block it.
    QFile::remove(fresh);
    if (!QFile::copy(delivered.absoluteFilePath(), fresh))
        return false;
    // QFile::rename does not overwrite either, so the current file goes first, once the copy is
    // complete.
    QFile::remove(current.absoluteFilePath());
    return QFile::rename(fresh, current.absoluteFilePath());
}

} // namespace

bool installHeadingsFile(const QString& templates, const QString& dataDirectory)
{
    return installNewerFile(templates, dataDirectory, QStringLiteral("ParamRub.Dat"));
}

bool installPreferenceCatalogue(const QString& templates, const QString& dataDirectory)
{
    return installNewerFile(templates, dataDirectory, QStringLiteral("Preferen.Dat"));
}

bool installNewerFile(const QString& templates, const QString& dataDirectory, const QString& name)
{
    if (templates.isEmpty() || !company::fileExistsIn(templates, name))
        return true; // nothing delivered to install
    const QFileInfo delivered(company::fileIn(templates, name));
    const QFileInfo current(company::fileIn(dataDirectory, name));
    // Equal dates count as up to date; only a strictly newer delivered file is copied.
    if (current.exists() && current.lastModified() >= delivered.lastModified())
        return true;
    return replaceWith(delivered, current);
}

bool installPostcodeFile(const QString& templates, const QString& dataDirectory)
{
    const QString name = QStringLiteral("Cedex.MDB");
    if (templates.isEmpty() || !company::fileExistsIn(templates, name) || company::fileExistsIn(dataDirectory, name))
        return true;
    return replaceWith(QFileInfo(company::fileIn(templates, name)), QFileInfo(company::fileIn(dataDirectory, name)));
}

} // namespace shell
