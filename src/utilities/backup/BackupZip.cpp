/*
 * Makes a company's archive and restores from one. SetZip archives a snapshot, not the folder
 * itself: the new archive is written under a working name, extracted again as a check, and renamed
 * over the previous one as the last step. GetZip hands restaureDans a function that fills the
 * working folder; the database checks and the swap happen there, once that function has returned
 * 0. Failures travel as a result number, turned into text by texteResultatZip, and in a backup
 * also as a ready text that takes precedence over the number.
 */
#include "utilities/backup/BackupZip.h"

#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "core/messages/AfficheMessage.h"
#include "platform/zip/ZipArchive.h"
#include "utilities/backup/BackupHooks.h"
#include "utilities/backup/BackupRecord.h"
#include "utilities/backup/CompanySnapshot.h"
#include "utilities/backup/RestoreSwap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

namespace backup {

namespace {

// The returned callbacks keep a reference to `progression`, so it must outlive the archive call
// they are passed to.
platformzip::Callbacks suivi(Progression& progression)
{
    platformzip::Callbacks c;
    c.file = [&progression](const QString& name, int done, int) {
        return progression.pas(QStringLiteral("Fichier en cours : ") + name, done);
    };
    c.warning = [](int code, const QString& name) {
        QString texte;
        switch (code) {
        case platformzip::kFileNotFound:
            texte = QStringLiteral("File not found: '") + name + QLatin1Char('\'');
            break;
        case platformzip::kUnknownMethod:
            texte = QStringLiteral("Skipping file: '") + name + QStringLiteral("', it is compressed with an unknown compression method.");
            break;
        case platformzip::kBadCrc:
            texte = QStringLiteral("File '") + name + QStringLiteral("' has a bad CRC. Skipping this file.");
            break;
        case platformzip::kCannotOpen:
            texte = QStringLiteral("Unable to open file '") + name + QStringLiteral("'. Skipping this file.");
            break;
        case platformzip::kBadPassword:
            texte = QStringLiteral("Invalid or no password for encrypted file '") + name + QStringLiteral("'. Skipping this file.");
            break;
        default:
            texte = QStringLiteral("File '") + name + QStringLiteral("' is corrupted. Skipping this file.");
            break;
        }
        AfficheMessage(texte, QStringLiteral("Error processing file"));
    };
    return c;
}

// The temporary files a killed backup left beside its archive: the
// archive's name, a dot and six letters or digits, as the archive layer
// names them.
void retireTemporaires(const QString& archive)
{
    const QFileInfo info(archive);
    static const QRegularExpression suffixe(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
    for (const QString& nom : QDir(info.absolutePath()).entryList(QDir::Files | QDir::Hidden)) {
        // The archive itself leaves an empty rest, which the pattern refuses, so it stays. For
        // "ABC.zip", the file "ABC.zip.a1B2c3" leaves ".a1B2c3" and goes, while
        // "ABC.zip.svgzip.a1B2c3" leaves too long a rest and stays.
        if (nom.startsWith(info.fileName()) && suffixe.match(nom.mid(info.fileName().size())).hasMatch())
            QFile::remove(QDir(info.absolutePath()).filePath(nom));
    }
}

// The archive being written, beside the previous one until it is checked;
// its name is one that the next backup removes when this one is killed.
QString archiveEnCours(const QString& archive)
{
    // ".svgzip" is itself a dot and six letters, so it fits the pattern of retireTemporaires; a
    // longer or shorter ending would not.
    return archive + QStringLiteral(".svgzip");
}

// Why the archive would not restore: extracted as a restore extracts it, its
// databases opened as the restore opens them. Empty when it restores.
QString archiveInvalide(const QString& archive, const QString& controle)
{
    QStringList ecrits;
    platformzip::Callbacks callbacks;
    // The names are gathered to learn which databases the archive holds.
    callbacks.file = [&ecrits](const QString& name, int, int) {
        ecrits << name;
        return true;
    };
    const int resultat = platformzip::extractAll(archive, controle, callbacks);
    if (resultat != 0)
        return texteResultatZip(resultat);
    // basesParmi puts the company database in the list even when the archive has none, so an
    // archive without it is refused here.
    const QString invalide = baseInvalide(controle, basesParmi(ecrits));
    if (invalide.isEmpty())
        return {};
    return QStringLiteral("!#L'archive créée ne contient pas de base de données ") + invalide + QStringLiteral(" valide.");
}

// The folder a zip tool makes when given the company folder itself holds
// the company's files one level down: they are the backup's content.
QString racineSauvegarde(const QStringList& noms)
{
    // A company database at the top means that the names are already relative to the company
    // folder, whatever subfolders there are.
    if (noms.contains(QStringLiteral("Pradel.mdb"), Qt::CaseInsensitive))
        return {};
    QString racine;
    for (const QString& nom : noms) {
        const qsizetype barre = nom.indexOf(QLatin1Char('/'));
        // One name at the top level, or under a second folder, means there is no common root.
        // "ABC/Pradel.mdb" with "abc/x.txt" gives a root, since case is ignored; adding "x.txt"
        // (no slash, -1) gives none.
        if (barre <= 0 || (!racine.isEmpty() && nom.left(barre + 1).compare(racine, Qt::CaseInsensitive) != 0))
            return {};
        racine = nom.left(barre + 1);
    }
    // A common folder counts as the root only when the company database lies directly in it.
    return noms.contains(racine + QStringLiteral("Pradel.mdb"), Qt::CaseInsensitive) ? racine : QString();
}

// Moves what was extracted into `extrait` over the working folder, from the
// backup's own root; `ecrits` gets the names written there.
bool metEnPlaceExtrait(const QString& extrait, const QString& travail, const QStringList& noms, QStringList& ecrits)
{
    const QString racine = racineSauvegarde(noms);
    for (const QString& nom : noms) {
        const QString source = QDir(extrait).filePath(nom);
        // A name with no regular file behind it, such as a folder entry, is passed over and so
        // does not reach `ecrits`.
        if (!QFileInfo(source).isFile())
            continue;
        // With the root "ABC/", "ABC/Pradel.mdb" becomes "Pradel.mdb"; with an empty root the name
        // stays as it is.
        const QString relatif = nom.mid(racine.size());
        const QString vers = QDir(travail).filePath(relatif);
        QDir().mkpath(QFileInfo(vers).absolutePath());
        // The working folder starts as a copy of the company, so the file is often there already,
        // and whether std::rename replaces an existing file depends on the platform.
        QFile::remove(vers);
        if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(vers).constData()) != 0)
            return false;
        // restaureDans relies on these names, relative to the company folder, to remove stale
        // journals and to choose the databases to check.
        ecrits << relatif;
    }
    return true;
}

// Counts files at every depth; a folder adds its content but not itself, so an empty one adds 0.
int fileCount(const QString& folder)
{
    int n = 0;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot))
        n += info.isDir() ? fileCount(info.filePath()) : 1;
    return n;
}

} // namespace

QString texteResultatZip(int resultat)
{
    switch (resultat) {
    case 0:
        return {};
    case 40:
        return QStringLiteral("!#Certains fichiers n'ont pu être décompressés");
    case 100:
    case 110:
        return QStringLiteral("!#Fichier introuvable ou corrompu");
    case 150:
        return QStringLiteral("Le disque est plein");
    case 190:
        return QStringLiteral("!#Procédure interrompue par l'utilisateur");
    case 290:
        return QStringLiteral("!#Erreur de lecture");
    case 300:
        return QStringLiteral("!#Erreur d'écriture");
    case 310:
        return QStringLiteral("!#Impossible de créer le fichier de sauvegarde sur cette unité");
    case platformzip::kNoLibrary:
        return QStringLiteral("!#") + platformzip::libraryError();
    case 420:
        return QStringLiteral("!#Le disque inséré n'est pas le bon");
    case 430:
        return QStringLiteral("!#Opértation illegale(multidisk bad call)");
    default:
        return QStringLiteral("!#Erreur: ") + QString::number(resultat);
    }
}

int SetZip(const QString& source, const QString& archive)
{
    // Two failure channels: `resultat` is a number of the archive layer, `echec` a text from the
    // snapshot or the check. Each later step runs only while both are clear.
    int resultat = 0;
    QString echec;
    {
        // The block ends before any message is shown. Locals go in reverse order, so the temporary
        // folder is deleted before `closed` ends.
        CompanyClosed closed(true);
        QDir().mkpath(QFileInfo(archive).absolutePath());
        const QString nouvelle = archiveEnCours(archive);
        retireTemporaires(archive);
        // The second call is for the temporary files made while writing the working archive:
        // "ABC.zip.svgzip.a1B2c3" is not matched from "ABC.zip", but is from "ABC.zip.svgzip".
        retireTemporaires(nouvelle);
        QFile::remove(nouvelle);
        QTemporaryDir travail(QDir(QDir::tempPath()).filePath(QStringLiteral("Sauvegarde-XXXXXX")));
        const QString instantane = QDir(travail.path()).filePath(QStringLiteral("instantane"));
        echec = travail.isValid() ? takeSnapshot(source, instantane) : texteResultatZip(platformzip::kWriteError);
        if (echec.isEmpty()) {
            // Counted in the snapshot, not in `source`, because the snapshot leaves out journals
            // and lock files that will not be archived.
            Progression progression(fileCount(instantane));
            resultat = platformzip::archiveFolder(instantane, nouvelle, suivi(progression));
        }
        // The new archive replaces the previous one only once it restores.
        if (echec.isEmpty() && resultat == 0)
            echec = archiveInvalide(nouvelle, QDir(travail.path()).filePath(QStringLiteral("controle")));
        // The previous archive is not removed beforehand, so there is no moment without one
        // because of this code; a failed rename is reported as a write error.
        if (echec.isEmpty() && resultat == 0
            && std::rename(QFile::encodeName(nouvelle).constData(), QFile::encodeName(archive).constData()) != 0)
            resultat = platformzip::kWriteError;
        // After a successful rename nothing is left under this name; after a failure this drops
        // the incomplete or refused archive.
        QFile::remove(nouvelle);
    }
    const QString titre = QStringLiteral("Sauvegarde");
    // `resultat` can still be 0 here, when the snapshot or the check failed, so an error number is
    // returned in its place: callers compare with 0.
    if (!echec.isEmpty()) {
        AfficheMessage(echec + QStringLiteral("@ La sauvegarde est annulée. "), titre);
        return platformzip::kWriteError;
    }
    if (resultat == 0) {
        ecritInfoSauvegarde(source);
        AfficheMessage(QStringLiteral("i#La sauvegarde est terminée"), titre);
    } else {
        AfficheMessage(texteResultatZip(resultat) + QStringLiteral("@ La sauvegarde est annulée. "), titre);
    }
    return resultat;
}

int GetZip(const QString& archive, const QString& cible)
{
    // restaureDans calls this function once its working copy is made. A result other than 0 makes
    // it drop that copy without touching `cible`.
    const int resultat = restaureDans(cible, [&archive](const QString& travail, QStringList& ecrits) {
        Progression progression(0);
        platformzip::Callbacks callbacks = suivi(progression);
        QStringList noms;
        // `suite` copies the progress callback before the assignment replaces it, so the new one
        // records the name and then calls the old one, not itself.
        callbacks.file = [&noms, suite = callbacks.file](const QString& name, int done, int total) {
            noms << name;
            return suite(name, done, total);
        };
        // Extracted apart first because the root can be told only from the full list of names.
        // Lying inside the working folder, the files can then be moved by renaming.
        const QString extrait = QDir(travail).filePath(QStringLiteral(".extrait"));
        QDir(extrait).removeRecursively();
        int r = platformzip::extractAll(archive, extrait, callbacks);
        if (r == 0 && !metEnPlaceExtrait(extrait, travail, noms, ecrits))
            r = platformzip::kWriteError;
        // Whatever remains must go before the return, or the swap would carry ".extrait" into the
        // company folder.
        QDir(extrait).removeRecursively();
        return r;
    });
    const QString titre = QStringLiteral("Restauration");
    // A refusal has already been explained to the user by restaureDans, so it gets no second
    // message.
    if (resultat == 0)
        AfficheMessage(QStringLiteral("i#La restauration est terminée."), titre);
    else if (resultat != kRestaurationRefusee)
        AfficheMessage(texteResultatZip(resultat) + QStringLiteral("@La restauration est annulée."), titre);
    return resultat;
}

} // namespace backup
