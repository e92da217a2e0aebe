/*
 * Reads and writes the machine's fax settings through the profile functions, in a file placed in
 * the same folder as the workstation's identity file.
 */
#include "fax/FaxSettings.h"

#include "core/taskfile/TaskContext.h"
#include "platform/profile/Profile.h"

#include <QDir>
#include <QFileInfo>

namespace fax {

QString machineFolder() { return QFileInfo(taskfile::identityFilePath()).absolutePath(); }

QString machineSettingsFile() { return QDir(machineFolder()).filePath(QStringLiteral("ZUV.ini")); }

} // namespace fax

QString LitParametreFax(const QString& section, const QString& cle)
{
    return profile::readString(fax::machineSettingsFile(), section, cle);
}

void EcritParametreFax(const QString& section, const QString& cle, const QString& valeur)
{
    // The folder may not exist before the first setting is written; reading does not create it.
    QDir().mkpath(fax::machineFolder());
    profile::writeString(fax::machineSettingsFile(), section, cle, valeur);
}
