/*
 * Decides what a folder typed by the user means for an export or an import, and puts a finished
 * export in its place. choisitDestination and choisitSource look for the transfer database first
 * and the company database second, ask or refuse as needed, and return a default-built result when
 * the transfer cannot go on. Diskette drives take a separate path through the archive functions:
 * choisitSource restores them into the temporary folder and deplaceVersDestination writes them.
 */
#include "estimate_tools/transfer/TransferPlaces.h"

#include "estimate_tools/transfer/TransferDatabase.h"

#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "estimate_tools/diskarchive/ArchiveDisquettes.h"
#include "estimate_tools/diskarchive/DemandeDisquette.h"
#include "platform/files/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

namespace transfer {

namespace {

// These two names tell folders apart: the database alone marks a company folder, and the program
// beside it marks the installation folder.
const QString kSocieteBase = QStringLiteral("Pradel.Mdb");
const QString kSocieteExe = QStringLiteral("Pradel.Exe");

QString dansDossier(const QString& dossier, const QString& nom)
{
    return files::nativePath(dossier + QLatin1Char('/') + nom);
}

bool present(const QString& dossier, const QString& nom)
{
    return QFileInfo(dansDossier(dossier, nom)).isFile();
}

// Keeps at least one character, so a lone "/" stays a root. "A:\" becomes "A:", which
// estLecteurDisquette still recognises.
QString sansSeparateur(QString dossier)
{
    dossier = dossier.trimmed();
    while (dossier.size() > 1 && (dossier.endsWith(QLatin1Char('\\')) || dossier.endsWith(QLatin1Char('/'))))
        dossier.chop(1);
    return dossier;
}

// Replaces the file at `vers`, read-only or not.
bool copie(const QString& de, const QString& vers)
{
    // QFile::copy refuses to overwrite, so the old file is removed first, and Windows does not
    // delete a read-only file, hence the change of permissions.
    if (QFileInfo::exists(vers)) {
        QFile(vers).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        if (!QFile::remove(vers))
            return false;
    }
    return QFile::copy(de, vers);
}

} // namespace

bool estLecteurDisquette(const QString& dossier)
{
    // The pattern covers the whole text, so "a", "B:" and "A:/" match, while a folder on the drive
    // such as "A:\x" does not.
    static const QRegularExpression lecteur(QStringLiteral("^[AaBb](:[\\\\/]?)?$"));
    return lecteur.match(dossier.trimmed()).hasMatch();
}

bool placeInsuffisante(const QString& dossier)
{
    const QStorageInfo disque(files::nativePath(dossier));
    // An invalid volume counts as 0, and 0 means unknown here: 999999 bytes free is too little,
    // while 1000000 or 0 is not reported.
    const qint64 libre = disque.isValid() ? disque.bytesAvailable() : 0;
    return libre > 0 && libre < 1000000;
}

Destination choisitDestination(const QString& saisie)
{
    const QString dossier = sansSeparateur(saisie);
    if (dossier.isEmpty()) {
        AfficheMessage(QStringLiteral("!#Vous devez saisir un répertoire."), QStringLiteral("Chemin"));
        return {};
    }
    // Returned before any test on the folder, so neither its existence nor its free space is
    // checked for diskettes.
    if (estLecteurDisquette(dossier))
        return {Destination::NouvelleBase, dossier, QString()};
    const QString natif = files::nativePath(dossier);
    if (!QFileInfo(natif).isDir()) {
        AfficheMessage(QStringLiteral("!#Le répertoire saisi n'existe pas."), QStringLiteral("Chemin"));
        return {};
    }
    // A new database is the starting assumption; the tests below change it or give up.
    Destination d{Destination::NouvelleBase, natif, QString()};
    if (present(natif, kDatabaseFileName)) {
        d = {Destination::BaseExistante, natif, dansDossier(natif, kDatabaseFileName)};
    } else if (present(natif, kSocieteBase)) {
        if (present(natif, kSocieteExe)) {
            // The installation folder can receive a new export file but is not offered as a
            // company folder. Answer 1 is the first button, and then `d` stays a new database.
            if (AfficheMessage(QStringLiteral("?#La destination spécifiée correspond au@répertoire d'installation de "
                                              "Velmarot Solva.@@Souhaitez-vous générer un nouveau@fichier d'export dans "
                                              "ce répertoire ?"),
                               QVariant(), QStringLiteral("&Oui;+-&Non"))
                != 1)
                return {};
        } else {
            const int r = AfficheMessage(
                QStringLiteral("?#La destination spécifiée correspond à l'un@des dossiers de Velmarot Solva.@@"
                               "Souhaitez-vous exporter dans ce dossier@ou générer un nouveau fichier d'export ?"),
                QVariant(), QStringLiteral("&Dossier;&Fichier;+-&Annuler"));
            // The buttons count from 1: the first opens the company database, the second keeps the
            // new file set above, and any other answer gives up.
            if (r == 1)
                d = {Destination::DossierSociete, natif, dansDossier(natif, kSocieteBase)};
            else if (r != 2)
                return {};
        }
    }
    // Applies to existing databases and company folders as well, since they grow too.
    if (placeInsuffisante(natif)) {
        AfficheMessage(QStringLiteral("!#Attention ! La destination spécifiée ne@permet que trop peu d'espace disque."),
                       QStringLiteral("Place Disque"));
        return {};
    }
    return d;
}

Source choisitSource(const QString& saisie, const QString& dossierTemp)
{
    const QString dossier = sansSeparateur(saisie);
    if (estLecteurDisquette(dossier)) {
        diskarchive::InitialiseArchiveDisquettes(true, false, kDatabaseFileName);
        const bool restauree = diskarchive::RestaureDisquettes(dossier, dossierTemp);
        // Released whether or not the restoration worked, before the result is tested.
        diskarchive::LibereArchiveDisquettes();
        if (!restauree)
            return {};
        // The list travels beside the set, on its last diskette.
        const QString liste = dansDossier(diskarchive::dossierDuLecteur(dossier), kListFileName);
        // The list is optional: without it the import goes on with the database alone.
        if (QFileInfo::exists(liste))
            copie(liste, dansDossier(dossierTemp, kListFileName));
        // From here on the source is the temporary folder and no longer the drive.
        return {true, true, dossierTemp, dansDossier(dossierTemp, kDatabaseFileName)};
    }
    const QString natif = files::nativePath(dossier);
    // The tests for an empty text here and below keep it from being looked up as a folder, so it
    // falls through to the final message.
    if (!dossier.isEmpty() && present(natif, kDatabaseFileName))
        return {true, false, natif, dansDossier(natif, kDatabaseFileName)};
    if (!dossier.isEmpty() && present(natif, kSocieteBase)) {
        // The installation folder is refused outright, whereas another company folder is accepted
        // once the user confirms.
        if (present(natif, kSocieteExe)) {
            AfficheMessage(QStringLiteral("i#La destination spécifiée correspond au@répertoire d'installation de "
                                          "Velmarot Pradellonier.@@Vous ne pouvez pas importer à partir de@ce "
                                          "répertoire."));
            return {};
        }
        if (AfficheMessage(QStringLiteral("?#La source spécifiée correspond à l'un des@dossiers de Velmarot "
                                          "Pradellonier.@@Souhaitez-vous importer à partir de ce dossier ?"),
                           QVariant(), QStringLiteral("+&Oui;-&Non"))
            != 1)
            return {};
        return {true, false, natif, dansDossier(natif, kSocieteBase)};
    }
    AfficheMessage(QStringLiteral("!#Aucun fichier d'import présent sur @") + dossier + QStringLiteral(" !"),
                   QStringLiteral("Import impossible"));
    return {};
}

bool deplaceVersDestination(const QString& base, const QString& liste, const QString& dossier,
                            const QString& dossierTemp)
{
    // In the folder case the database goes first and the list follows if that worked. A missing
    // list counts as success, a failed copy of it does not.
    if (!estLecteurDisquette(dossier))
        return copie(base, dansDossier(dossier, kDatabaseFileName))
            && (!QFileInfo::exists(liste) || copie(liste, dansDossier(dossier, kListFileName)));

    // The archive carries the file under its own name.
    const QString sousDossier = dansDossier(dossierTemp, QStringLiteral("zuvdisk"));
    // The archive functions are given the whole folder, so files left from an earlier export must
    // not be in it.
    QDir(sousDossier).removeRecursively();
    QDir().mkpath(sousDossier);
    const QString nomme = dansDossier(sousDossier, kDatabaseFileName);
    bool ok = copie(base, nomme);
    if (ok) {
        diskarchive::InitialiseArchiveDisquettes(false, false, kDatabaseFileName);
        // Counted before anything is written, so that the user knows how many diskettes to have
        // ready. Counting and saving both stay between the set-up and the release of the archive.
        const int n = diskarchive::NombreDisquettes(sousDossier);
        AfficheMessage(QStringLiteral("i#L'archivage sur disquettes prendra :") + QStringLiteral("@")
                           + (n > 1 ? QString::number(n) + QStringLiteral(" disquettes.") : QStringLiteral("1 disquette.")),
                       QStringLiteral("Disquettes"));
        AfficheEtat(QStringLiteral("Copie sur disquette en cours ..."));
        ok = diskarchive::SauveSurDisquettes(sousDossier, dossier);
        diskarchive::LibereArchiveDisquettes();
    }
    // Written after the archive, hence to the diskette then in the drive; choisitSource likewise
    // looks for it once the set is restored.
    if (ok && QFileInfo::exists(liste))
        ok = copie(liste, dansDossier(diskarchive::dossierDuLecteur(dossier), kListFileName));
    // The working copy is removed on failure too.
    QDir(sousDossier).removeRecursively();
    return ok;
}

} // namespace transfer
