#include "utilities/backup/BackupCopy.h"

#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "core/messages/AfficheMessage.h"
#include "platform/files/Paths.h"
#include "utilities/backup/BackupHooks.h"
#include "utilities/backup/BackupIndex.h"
#include "utilities/backup/BackupMethods.h"
#include "utilities/backup/BackupRecord.h"
#include "utilities/backup/BackupZip.h"
#include "utilities/backup/CompanySnapshot.h"
#include "utilities/backup/DriveKind.h"
#include "utilities/backup/RestoreSwap.h"
#include "utilities/backup/RestoreTarget.h"
#include "utilities/backup/StandardMethod.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace backup {

namespace {

const QString kSauvegarde = QStringLiteral("Sauvegarde");
const QString kRestauration = QStringLiteral("Restauration");

QString sansSeparateurFinal(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString indexName(const QString& dossier)
{
    return dossier + QStringLiteral(".svg");
}

// The backup already in `dir`: its folder name, date and time.
struct Existante {
    QString dossier, date, heure;
};

Existante sauvegardeExistante(const QString& dir, const QString& dossier, bool compresse)
{
    if (compresse) {
        const QFileInfo archive(company::fileIn(dir, dossier + QStringLiteral(".zip")));
        if (!archive.isFile())
            return {};
        return {dossier, archive.lastModified().toString(QStringLiteral("dd/MM/yyyy")),
                archive.lastModified().toString(QStringLiteral("hh:mm"))};
    }
    const QString sub = company::fileIn(dir, dossier);
    const IndexSauvegarde index = litIndex(company::fileIn(sub, indexName(dossier)));
    return {index.dossier, index.date, index.heure};
}

// Copies `noms` from `source` into `cible`, one progress step each.
enum class Copie { Faite, Interrompue, Echec };
Copie copieFichiers(const QString& source, const QString& cible, const QStringList& noms, const QString& suffixe = {})
{
    Progression progression(static_cast<int>(noms.size()));
    for (int i = 0; i < noms.size(); ++i) {
        if (!progression.pas(QStringLiteral("Fichier : ") + noms[i], i))
            return Copie::Interrompue;
        const QString vers = QDir(cible).filePath(noms[i] + suffixe);
        QFile::remove(vers);
        if (!QFile::copy(QDir(source).filePath(noms[i]), vers))
            return Copie::Echec;
    }
    return Copie::Faite;
}

QString texteEchec(Copie copie)
{
    return copie == Copie::Interrompue ? texteResultatZip(190) : texteResultatZip(300);
}

qint64 placeNecessaire(const QString& societe, const QStringList& noms)
{
    qint64 total = 0;
    for (const QString& n : noms)
        total += QFileInfo(QDir(societe).filePath(n)).size() + QDir(societe).filePath(n).size();
    return total;
}

// A file being copied into the backup folder, under its own name once
// every file is there.
const QString kTemporaire = QStringLiteral(".svgtmp");

// The files of a backup folder that earlier backups wrote: those of its
// index, and of the index left by a backup cut short while it put its
// files in place. No other file there is ever overwritten or deleted.
QStringList fichiersPropres(const QString& cible, const QString& dossier)
{
    QStringList propres;
    for (const QString& index : {indexName(dossier), indexName(dossier) + kTemporaire}) {
        const IndexSauvegarde lu = litIndex(company::fileIn(cible, index));
        if (!lu.dossier.isEmpty())
            propres << lu.fichiers << indexName(dossier);
    }
    return propres;
}

// The first of `noms` already in `cible` that no backup wrote.
QString fichierEtranger(const QString& cible, const QStringList& noms, const QStringList& propres)
{
    for (const QString& n : noms)
        if (company::fileExistsIn(cible, n) && !propres.contains(n, Qt::CaseInsensitive))
            return n;
    return {};
}

// Only the temporary files of `noms`: a file of the user's that merely
// ends like them stays.
void retireTemporaires(const QString& cible, const QStringList& noms)
{
    for (const QString& n : noms)
        QFile::remove(QDir(cible).filePath(n + kTemporaire));
}

// Why the copied databases would not restore: each copied out of the
// backup folder, so that opening it leaves nothing there, and opened as the
// restore opens it. Empty when they would.
QString copiesInvalides(const QString& cible, const QStringList& noms, const QString& controle)
{
    QDir().mkpath(controle);
    const QStringList bases = basesParmi(noms);
    for (const QString& n : bases)
        if (noms.contains(n, Qt::CaseInsensitive))
            QFile::copy(QDir(cible).filePath(n + kTemporaire), QDir(controle).filePath(n));
    const QString invalide = baseInvalide(controle, bases);
    if (invalide.isEmpty())
        return {};
    return QStringLiteral("!#La copie ne contient pas de base de données ") + invalide + QStringLiteral(" valide.");
}

// The copied files take their names, the index last: until then the
// folder holds no index and is not taken for a backup. Files of the old
// backup that the new one lacks go.
bool metEnPlace(const QString& cible, const QStringList& noms, const QString& index, const QStringList& propres)
{
    QFile::remove(company::fileIn(cible, index));
    for (const QString& n : noms) {
        if (n == index)
            continue;
        const QString vers = company::fileIn(cible, n);
        if (std::rename(QFile::encodeName(QDir(cible).filePath(n + kTemporaire)).constData(),
                        QFile::encodeName(vers).constData())
            != 0)
            return false;
    }
    for (const QString& p : propres)
        if (!noms.contains(p, Qt::CaseInsensitive))
            QFile::remove(company::fileIn(cible, p));
    return std::rename(QFile::encodeName(QDir(cible).filePath(index + kTemporaire)).constData(),
                       QFile::encodeName(QDir(cible).filePath(index)).constData())
           == 0;
}

// A backup folder holding the marker of another program.
bool marqueeAilleurs(const QString& dossier)
{
    const QString programme = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    for (const QString& marker : QDir(dossier).entryList({QStringLiteral("*.sgf")}, QDir::Files))
        if (QFileInfo(marker).completeBaseName().compare(programme, Qt::CaseInsensitive) != 0)
            return true;
    return false;
}

} // namespace

bool SauveDossier(const QString& repertoire, bool compresse)
{
    const QString dossier = currentFolderName();
    if (dossier.isEmpty())
        return false;
    const QString texte = remplaceDossier(repertoire, dossier);
    const Emplacement e = emplacement(texte, false);
    if (e.unite == Unite::Amovible)
        return SauveDisk(e.lecteur);
    if (e.unite == Unite::Autre) {
        AfficheMessage(QStringLiteral("!#Impossible de sauvegarder le dossier sur cette unité ."), kSauvegarde);
        return false;
    }
    const QString dir = sansSeparateurFinal(files::nativePath(texte));
    if (QDir(dir).exists()) {
        const Existante old = sauvegardeExistante(dir, dossier, compresse);
        if (!old.dossier.isEmpty()
            && AfficheMessage(QStringLiteral("!#Une sauvegarde est déjà présente à cet emplacement :") + QStringLiteral("@ Dossier ")
                                  + old.dossier + QStringLiteral(" sauvegardé le ") + old.date + QStringLiteral(" à ") + old.heure
                                  + QStringLiteral(" .") + QStringLiteral("@ Si vous continuez, cette sauvegarde va être écrasée .")
                                  + QStringLiteral("@                         Voulez-vous continuer ?"),
                              kSauvegarde, QStringLiteral("+&Oui;-&Non"))
                   != 1)
            return false;
    } else if (!QDir().mkpath(dir)) {
        AfficheMessage(texteResultatZip(310) + QStringLiteral("@ La sauvegarde est annulée. "), kSauvegarde);
        return false;
    }
    const QString societe = company::companyFolderPath(dossier);
    if (compresse)
        return SetZip(societe, dir + QLatin1Char('/') + dossier + QStringLiteral(".zip")) == 0;

    // The company as it stands at one moment, while others keep working.
    Copie copie = Copie::Echec;
    QString echec;
    {
        CompanyClosed closed;
        QTemporaryDir travail(QDir(QDir::tempPath()).filePath(QStringLiteral("Sauvegarde-XXXXXX")));
        const QString instantane = QDir(travail.path()).filePath(QStringLiteral("instantane"));
        echec = travail.isValid() ? prendInstantane(societe, instantane) : texteResultatZip(300);
        if (!echec.isEmpty()) {
            AfficheMessage(echec + QStringLiteral("@ La sauvegarde est annulée. "), kSauvegarde);
            return false;
        }
        QStringList noms = QDir(instantane).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        noms.removeIf([&dossier](const QString& n) { return n.compare(indexName(dossier), Qt::CaseInsensitive) == 0; });
        const QString cible = dir + QLatin1Char('/') + dossier;
        const QStringList propres = fichiersPropres(cible, dossier);
        const QString etranger = fichierEtranger(cible, noms + QStringList{indexName(dossier)}, propres);
        if (!etranger.isEmpty()) {
            AfficheMessage(QStringLiteral("!#Le fichier ") + etranger + QStringLiteral(" présent à cet emplacement")
                               + QStringLiteral("@ n'a pas été créé par une sauvegarde : il ne sera pas écrasé .")
                               + QStringLiteral("@ La sauvegarde est annulée. "),
                           kSauvegarde);
            return false;
        }
        ecritIndex(QDir(instantane).filePath(indexName(dossier)), dossier, QDateTime::currentDateTime(), noms);
        noms << indexName(dossier);
        const qint64 necessaire = placeNecessaire(instantane, noms);
        const qint64 disponible = QStorageInfo(dir).bytesAvailable();
        if (disponible < necessaire) {
            AfficheMessage(QStringLiteral("!#Vous ne pouvez pas sauvegarder sur cette unité : ") + QStringLiteral("@ Taille disponible : ")
                               + QString::number(disponible) + QStringLiteral(" octets.") + QStringLiteral("@ Taille nécessaire : ")
                               + QString::number(necessaire) + QStringLiteral(" octets."),
                           kSauvegarde);
            return false;
        }
        QDir().mkpath(cible);
        const QStringList temporaires = noms + propres;
        retireTemporaires(cible, temporaires);
        copie = copieFichiers(instantane, cible, noms, kTemporaire);
        if (copie == Copie::Faite)
            echec = copiesInvalides(cible, noms, QDir(travail.path()).filePath(QStringLiteral("controle")));
        // A copy cut short, or one that would not restore, leaves the old
        // backup whole and only its own temporary files, removed; a failure
        // while putting the files in place keeps the temporary index, which
        // names them as this backup's for the next one.
        if (copie != Copie::Faite || !echec.isEmpty())
            retireTemporaires(cible, temporaires);
        else if (!metEnPlace(cible, noms, indexName(dossier), propres))
            copie = Copie::Echec;
    }
    if (!echec.isEmpty()) {
        AfficheMessage(echec + QStringLiteral("@ La sauvegarde est annulée. "), kSauvegarde);
        return false;
    }
    if (copie != Copie::Faite) {
        AfficheMessage(texteEchec(copie) + QStringLiteral("@ La sauvegarde est annulée. "), kSauvegarde);
        return false;
    }
    ecritInfoSauvegarde(societe);
    AfficheMessage(QStringLiteral("i#La sauvegarde est terminée"), kSauvegarde);
    return true;
}

bool RestaureDossier(const QString& repertoire, bool compresse)
{
    const QString dossier = currentFolderName();
    if (dossier.isEmpty())
        return false;
    const QString texte = remplaceDossier(repertoire, dossier);
    const Emplacement e = emplacement(texte, true);
    if (e.unite == Unite::Amovible)
        return RestaureDisk(e.lecteur);
    if (e.unite == Unite::Autre) {
        AfficheMessage(QStringLiteral("!#Impossible de restaurer le dossier à partir de cette unité ."), kRestauration);
        return false;
    }
    const QString dir = sansSeparateurFinal(files::nativePath(texte));
    if (!QDir(dir).exists()) {
        AfficheMessage(QStringLiteral("!#Le Chemin d'accés à la sauvegarde est invalide : @(repertoire inexistant)."), kRestauration);
        return false;
    }
    const Existante sauvee = sauvegardeExistante(dir, dossier, compresse);
    if (sauvee.dossier.isEmpty()) {
        AfficheMessage(QStringLiteral("!#Le Chemin d'accés à la sauvegarde est invalide : @ (fichier manquant)."), kRestauration);
        return false;
    }
    const QString boutons = QStringLiteral("&Ecraser;&Nouveau dossier;+-&Annuler");
    if (compresse) {
        const std::optional<QString> cible = cibleRestauration(sauvee.dossier, sauvee.date, sauvee.heure, boutons);
        return cible && GetZip(company::fileIn(dir, dossier + QStringLiteral(".zip")), *cible) == 0;
    }
    const QString source = company::fileIn(dir, dossier);
    if (marqueeAilleurs(source)) {
        AfficheMessage(QStringLiteral("i#Cette sauvegarde n'a pas été créée @par ce logiciel. Restauration annulée."), kRestauration);
        return false;
    }
    const std::optional<QString> cible = cibleRestauration(sauvee.dossier, sauvee.date, sauvee.heure, boutons);
    if (!cible)
        return false;
    for (const QString& nom : litIndex(company::fileIn(source, indexName(dossier))).fichiers) {
        if (!company::fileExistsIn(source, nom)
            && AfficheMessage(QStringLiteral("!#Le fichier ") + nom + QStringLiteral(" présent lors de la sauvegarde")
                                  + QStringLiteral("@ n'a pu être trouvé. La restauration de ce dossier")
                                  + QStringLiteral("@ sera incomplète .") + QStringLiteral("@                         Voulez-vous continuer ?"),
                              kRestauration, QStringLiteral("+&Oui;-&Non"))
                   != 1)
            return false;
    }
    QStringList noms = QDir(source).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    noms.removeIf([&dossier](const QString& n) {
        return n.compare(indexName(dossier), Qt::CaseInsensitive) == 0 || estFichierVerrou(n) || n.endsWith(kTemporaire);
    });
    const int resultat = restaureDans(*cible, [&](const QString& travail, QStringList& ecrits) {
        ecrits = noms;
        const Copie copie = copieFichiers(source, travail, noms);
        return copie == Copie::Faite ? 0 : copie == Copie::Interrompue ? 190 : 300;
    });
    if (resultat == kRestaurationRefusee)
        return false;
    if (resultat != 0) {
        AfficheMessage(texteResultatZip(resultat) + QStringLiteral("@La restauration est annulée."), kRestauration);
        return false;
    }
    AfficheMessage(QStringLiteral("i#La restauration est terminée."), kRestauration);
    return true;
}

} // namespace backup
