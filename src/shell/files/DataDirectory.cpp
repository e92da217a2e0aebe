/*
 * Holds the program and data folders for the whole process and builds paths from them. Both live
 * in one static object: an unset data folder falls back to the program folder, which is found from
 * the executable on first use. Setting either to an empty string brings its fallback back.
 */
#include "shell/files/DataDirectory.h"

#include "platform/files/Paths.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace shell {

namespace {

struct Folders {
    QString program;
    QString data;
};

Folders& folders()
{
    static Folders f;
    return f;
}

} // namespace

QString programFolder()
{
    // Before the application object exists the result stays empty and is not kept, so a later call
    // can still find the folder.
    if (folders().program.isEmpty() && QCoreApplication::instance())
        folders().program = files::folderText(QCoreApplication::applicationDirPath());
    return folders().program;
}

void setProgramFolder(const QString& folder)
{
    folders().program = folder.isEmpty() ? QString() : files::folderText(folder);
}

QString RepertoireDonnees()
{
    return folders().data.isEmpty() ? programFolder() : folders().data;
}

void DefinitRepertoireDonnees(const QString& folder)
{
    folders().data = folder.isEmpty() ? QString() : files::folderText(folder);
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

} // namespace shell
