/*
 * Settles which folder the program works on. Candidates come from the command line, then from two
 * keys of the project file, then from the program folder itself, and one is accepted only if it
 * holds the shared settings file. When none fits, the user is asked, except after a command line
 * switch. The accepted folder is then adopted, which points the shared settings and the task
 * context at it.
 */
#include "shell/start/ChercheRepertoireDonnees.h"

#include "core/messages/AfficheMessage.h"
#include "core/messages/ModalSeam.h"
#include "core/settings/Parametres.h"
#include "core/taskfile/TaskContext.h"
#include "platform/files/Listing.h"
#include "platform/files/Paths.h"
#include "platform/profile/Profile.h"
#include "company/files/DataDirectory.h"
#include "shell/start/CommandLine.h"
#include "core/messages/OpenFileRequest.h"

#include <QFileInfo>

namespace {

const QString kSection = QStringLiteral("Chemin");

bool folderExists(const QString& folder)
{
    return !folder.isEmpty() && QFileInfo(files::nativePath(folder)).isDir();
}

void adoptFolder(const QString& folder)
{
    company::useDataDirectory(folder);
    // Read back after useDataDirectory, so that the settings path and the task context follow the
    // directory the company module reports and not the raw argument.
    const QString data = company::RepertoireDonnees();
    setSharedSettingsPath(data + QString::fromLatin1(shell::kSharedIni));
    taskContext().directory = data;
}

void reportError(const QString& texte)
{
    AfficheMessage(QStringLiteral("!#") + QString(texte).replace(QLatin1Char('\r'), QLatin1Char('@')),
                   company::programTitle());
}

// The user points at `Pradel.ini` until a folder holding it is chosen.
QString askForFile()
{
    OpenFileRequest request;
    request.initialFile = company::programFolder() + QString::fromLatin1(shell::kSharedIni);
    request.filter = QStringLiteral("Fichiers ini|*.ini");
    request.title = QStringLiteral("Chemin d'accès à ") + company::programTitle();
    // Ends only on a cancelled or empty answer, or on a folder that passes holdsData. Only the
    // folder part of the chosen file counts, whatever its name.
    for (;;) {
        const auto answer = modal::Seam<OpenFileRequest>::ask(request);
        if (!answer || answer->isEmpty())
            return QString();
        // With a single kind of slash the last one marks the end of the folder:
        // "C:\Data\Pradel.ini" gives "C:/Data/".
        const QString chosen = QString(*answer).replace(QLatin1Char('\\'), QLatin1Char('/'));
        const qsizetype slash = chosen.lastIndexOf(QLatin1Char('/'));
        if (slash >= 0 && shell::holdsData(chosen.left(slash + 1)))
            return chosen.left(slash + 1);
        reportError(QStringLiteral("Le chemin d'accès ne correspond pas à\rcelui des données du logiciel.\r\r"
                              "Veuillez indiquer un autre chemin d'accès."));
    }
}

} // namespace

bool ChercheRepertoireDonnees()
{
    const QString program = company::programFolder();
    const QString projet = program + QString::fromLatin1(shell::kProjectIni);
    QString dossier = program;
    QString raison;
    // Names the project file key to write the final folder under; it stays empty when the command
    // line supplied the folder, and nothing is then written.
    QString cle;

    const QString ligne = startup::commandLineText();
    const bool parLigne = startup::lineContains(ligne, QStringLiteral("/CH:"));
    QString candidat;
    if (parLigne) {
        candidat = startup::switchValue(ligne, QStringLiteral("/CH:"));
        raison = QStringLiteral("indiqué sur la ligne de commande ne\rcontient pas les données du logiciel.\r\r"
                                "Rectifiez ou effacez le chemin indiqué\rsur la ligne de commande.");
    }
    // A "/CH:" without a value also lands here. parLigne stays true, so a failure still ends
    // without asking the user.
    if (candidat.isEmpty()) {
        cle = QStringLiteral("UNC");
        candidat = profile::readString(projet, kSection, cle).trimmed();
        // UNC wins only if its folder exists; otherwise Nom is read, and it becomes the key
        // written at the end even when it is empty.
        if (!folderExists(candidat)) {
            cle = QStringLiteral("Nom");
            candidat = profile::readString(projet, kSection, cle).trimmed();
        }
        raison = QStringLiteral("indiqué dans le fichier PROJET.INI ne\rcontient pas les données du logiciel.");
    }

    bool trouve = false;
    if (!candidat.isEmpty()) {
        dossier = files::folderText(candidat);
        trouve = folderExists(dossier) && shell::holdsData(dossier);
    } else {
        raison = QStringLiteral("ne contient pas les données du logiciel.");
        // With both keys empty, dossier is still the program folder, which is tested in its turn.
        trouve = shell::holdsData(dossier);
    }

    if (!trouve) {
        const QString message = QStringLiteral("Le répertoire ") + dossier + QLatin1Char('\r') + raison;
        if (parLigne) {
            reportError(message);
            return false;
        }
        reportError(message + QStringLiteral("\r\rVeuillez indiquer le chemin d'accès\rau fichier d'initialisation du logiciel."));
        dossier = askForFile();
        if (dossier.isEmpty())
            return false;
    }
    // A folder given on the command line is for this run only.
    if (!cle.isEmpty())
        profile::writeString(projet, kSection, cle, files::folderText(dossier));
    adoptFolder(dossier);
    return true;
}

namespace shell {

bool holdsData(const QString& folder)
{
    // The full file name serves as the listing pattern, so one entry found is enough. folderText
    // comes first because the name is appended directly to the folder.
    return !files::listDirectory(files::folderText(folder) + QString::fromLatin1(kSharedIni)).isEmpty();
}

} // namespace shell
