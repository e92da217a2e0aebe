/*
 * Backs up the current company to a zip, and restores it, either in the common backup folder or on
 * a drive. A null drive letter chooses the folder and skips the disk prompts and TestDisk.
 * SauveDisk names the archive after the company folder, and RestaureDisk reads that name back to
 * know whose backup it is. The work itself is left to SetZip and GetZip, and true means that they
 * returned 0.
 */
#include "utilities/backup/StandardMethod.h"

#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "core/messages/AfficheMessage.h"
#include "platform/files/Paths.h"
#include "utilities/backup/BackupZip.h"
#include "utilities/backup/RestoreTarget.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace backup {

namespace {

QString racine(QChar lecteur)
{
    return files::folderText(files::driveFolder(lecteur));
}

// The company's own archive first: the backup folder holds those of every
// company of the data directory.
QFileInfoList archivesAvecLaSienneEnTete(const QString& dossier, const QString& societe)
{
    QFileInfoList archives = QDir(dossier).entryInfoList({QStringLiteral("*.zip")}, QDir::Files, QDir::Name);
    // Moving the match to the front keeps the others in name order: for "ccc", AAA.zip, BBB.zip,
    // CCC.zip become CCC.zip, AAA.zip, BBB.zip.
    for (qsizetype i = 0; i < archives.size(); ++i)
        if (archives[i].completeBaseName().compare(societe, Qt::CaseInsensitive) == 0)
            archives.move(i, 0);
    return archives;
}

} // namespace

QString nomDossierSauvegardes() { return QStringLiteral("Sauvegardes"); }

QString dossierSauvegardes()
{
    // The callers append a file name directly to this text, so it has to end with a separator.
    return files::folderText(QDir(company::RepertoireDonnees()).filePath(nomDossierSauvegardes()));
}

bool TestDisk(QChar lecteur, const QString& titre)
{
    const QString dossier = files::driveFolder(lecteur);
    // QStorageInfo gives -1 bytes when it finds no valid volume, so the test covers that as well
    // as a size of 0.
    if (dossier.isEmpty() || !QFileInfo(dossier).isDir() || QStorageInfo(dossier).bytesTotal() <= 0) {
        AfficheMessage(QStringLiteral("!#La disquette n'est pas insérée dans le lecteur ") + lecteur + QStringLiteral(", est ")
                           + QStringLiteral("@ défectueuse ou n'est pas formatée .") + QStringLiteral("@ Veuillez insérer une autre disquette ."),
                       titre);
        return false;
    }
    return true;
}

bool SauveDisk(QChar lecteur)
{
    const QString titre = QStringLiteral("Sauvegarde");
    const QString dossier = currentFolderName();
    if (dossier.isEmpty())
        return false;
    if (lecteur.isNull()) {
        if (!QDir().mkpath(dossierSauvegardes())) {
            AfficheMessage(QStringLiteral("!#Impossible de créer le dossier de sauvegarde@") + files::nativePath(dossierSauvegardes()),
                           titre);
            return false;
        }
        // One archive per company, under a fixed name: the next backup replaces it.
        return SetZip(company::companyFolderPath(dossier), dossierSauvegardes() + dossier + QStringLiteral(".zip")) == 0;
    }
    // Button 1 is Ok; any other answer stops before the drive is touched.
    if (AfficheMessage(QStringLiteral("i#Veuillez insérer la disquette N° 1 dans le lecteur ") + lecteur, titre,
                       QStringLiteral("+&Ok;-&Annuler"))
        != 1)
        return false;
    if (!TestDisk(lecteur, titre))
        return false;
    // No spanning: the folder standing for the drive takes the archive whole.
    return SetZip(company::companyFolderPath(dossier), racine(lecteur) + dossier + QStringLiteral(".zip")) == 0;
}

bool RestaureDisk(QChar lecteur)
{
    const QString titre = QStringLiteral("Restauration");
    if (currentFolderName().isEmpty())
        return false;
    const bool dansLeDossier = lecteur.isNull();
    if (!dansLeDossier && AfficheMessage(QStringLiteral("i#Veuillez insérer la disquette N°1 (ou la dernière disquette ")
                           + QStringLiteral("@ de sauvegarde si votre jeu contient plusieurs disquettes) ")
                           + QStringLiteral("@ dans le lecteur ") + lecteur,
                       titre, QStringLiteral("+&Ok;-&Annuler"))
        != 1)
        return false;
    if (!dansLeDossier && !TestDisk(lecteur, titre))
        return false;
    // Both places are searched alike, and the current company's archive, when there is one, comes
    // first.
    const QFileInfoList archives =
        archivesAvecLaSienneEnTete(dansLeDossier ? dossierSauvegardes() : racine(lecteur), currentFolderName());
    if (archives.isEmpty()) {
        AfficheMessage(QStringLiteral("!#Le fichier à restaurer n'existe pas ."), titre);
        return false;
    }
    // Without an archive of the current company this is the first by name, and cibleRestauration
    // then asks the question about a different company.
    const QFileInfo archive = archives.first();
    // The archive's base name stands for the saved folder, and the file's modification time for
    // the backup's date and hour.
    const std::optional<QString> cible = cibleRestauration(archive.completeBaseName(),
                                                           archive.lastModified().toString(QStringLiteral("dd/MM/yy")),
                                                           archive.lastModified().toString(QStringLiteral("hh:mm")),
                                                           QStringLiteral("-+&Ecraser;&Nouveau dossier;&Annuler"));
    // Without a target GetZip is not called, and giving up returns false just as a failed restore
    // does.
    return cible && GetZip(archive.filePath(), *cible) == 0;
}

} // namespace backup
