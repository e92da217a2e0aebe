#include "utilities/backup/BackupZip.h"

#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "core/messages/AfficheMessage.h"
#include "platform/zip/ZipArchive.h"
#include "utilities/backup/BackupHooks.h"
#include "utilities/backup/BackupRecord.h"
#include "utilities/backup/RestoreSwap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace backup {

namespace {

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
        if (nom.startsWith(info.fileName()) && suffixe.match(nom.mid(info.fileName().size())).hasMatch())
            QFile::remove(QDir(info.absolutePath()).filePath(nom));
    }
}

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
    int resultat = 0;
    {
        CompanyClosed closed;
        QDir().mkpath(QFileInfo(archive).absolutePath());
        retireTemporaires(archive);
        Progression progression(fileCount(source));
        platformzip::Callbacks callbacks = suivi(progression);
        callbacks.include = [](const QString& nom) { return !estFichierVerrou(QFileInfo(nom).fileName()); };
        resultat = platformzip::archiveFolder(source, archive, callbacks);
    }
    const QString titre = QStringLiteral("Sauvegarde");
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
    const int resultat = restaureDans(cible, [&archive](const QString& travail, QStringList& ecrits) {
        Progression progression(0);
        platformzip::Callbacks callbacks = suivi(progression);
        callbacks.file = [&ecrits, suite = callbacks.file](const QString& name, int done, int total) {
            ecrits << name;
            return suite(name, done, total);
        };
        return platformzip::extractAll(archive, travail, callbacks);
    });
    const QString titre = QStringLiteral("Restauration");
    if (resultat == 0)
        AfficheMessage(QStringLiteral("i#La restauration est terminée."), titre);
    else if (resultat != kRestaurationRefusee)
        AfficheMessage(texteResultatZip(resultat) + QStringLiteral("@La restauration est annulée."), titre);
    return resultat;
}

} // namespace backup
