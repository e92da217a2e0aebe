#include "company/files/DataDirectory.h"

#include "core/startup/StartState.h"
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
    return data.isEmpty() ? programFolder() : files::folderText(data);
}

void DefinitRepertoireDonnees(const QString& folder)
{
    startup::setDataDirectory(folder.isEmpty() ? QString() : files::folderText(folder));
}

QString CheminDossier(const QString& nomDossier)
{
    return files::folderText(RepertoireDonnees() + nomDossier);
}

QString fichierDans(const QString& folder, const QString& name)
{
    return files::nativePath(files::folderText(folder) + name);
}

bool fichierExisteDans(const QString& folder, const QString& name)
{
    return QFileInfo(fichierDans(folder, name)).isFile();
}

QString titreApplication()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Velmarot") : name;
}

} // namespace company
