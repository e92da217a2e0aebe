#include "company/files/DataDirectory.h"

#include "core/startup/StartState.h"
#include "platform/files/CaseResolver.h"
#include "platform/files/Paths.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace company {

// The start-up state of the core keeps both folders; the shell reads them
// "/"-ended.
QString programFolder()
{
    return files::folderText(startup::programFolder());
}

void setProgramFolder(const QString& folder)
{
    startup::setProgramFolder(folder.isEmpty() ? QString() : files::folderText(folder));
}

QString RepertoireDonnees()
{
    const QString data = startup::dataDirectory();
    if (data.isEmpty())
        return programFolder();
    // Named at every turn, and set already native: its case looked up once
    // for each setting, not at each call (a round trip over a network).
    thread_local QString given, resolved;
    if (data != given) {
        resolved = files::folderText(data);
        given = data;
    }
    return resolved;
}

void useDataDirectory(const QString& folder)
{
    startup::setDataDirectory(folder.isEmpty() ? QString() : files::folderText(folder));
}

QString companyFolderPath(const QString& nomDossier)
{
    return files::folderText(RepertoireDonnees() + nomDossier);
}

QString fileIn(const QString& folder, const QString& name)
{
    // The whole path resolved once: resolving the folder apart first cost a
    // call on it, over the network, for every file named in it.
    return files::resolveCase(spelledFileIn(folder, name));
}

QString spelledFileIn(const QString& folder, const QString& name)
{
    const bool separated = folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'));
    return files::nativeSpelling(separated ? folder + name : folder + QLatin1Char('/') + name);
}

bool fileExistsIn(const QString& folder, const QString& name)
{
    // One look when the name is spelt right, as it nearly always is.
    return QFileInfo(spelledFileIn(folder, name)).isFile() || QFileInfo(fileIn(folder, name)).isFile();
}

QString programTitle()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Velmarot") : name;
}

} // namespace company
